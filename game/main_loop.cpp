#include "game/main_loop.hpp"

#include "game/dispatch.hpp"
#include "game/save_load.hpp"
#include "platform/console.hpp"
#include "screen/keyboard.hpp"
#include "screen/main_screen.hpp"

namespace vartomel {

namespace {

std::uint8_t Extended(const Game& game) {
    return game.display.keys.ExtendedKeyCode;
}

}  // namespace

bool RunMainLoopTurn(Game& game) {
    const GameHandlers& h = *game.handlers;
    game.display.keys.LastKey = ReadKeyWithClock(game.display);
    DrawPromptPanel(game.display.screen, game.display.texts);
    if (game.display.keys.LastKey > 32) DispatchCommand(game);

    // Each test reads the scan code as it is now: a handler that waited for a
    // key may have left a new one for the tests after it.
    if (Extended(game) == scan::kDown && game.panels.VisibleScroll < 99) {
        ++game.panels.VisibleScroll;
        h.drawVisiblePanel(game, game.panels.VisibleScroll);
    }
    if (Extended(game) == scan::kUp && game.panels.VisibleScroll > 1) {
        --game.panels.VisibleScroll;
        h.drawVisiblePanel(game, game.panels.VisibleScroll);
    }
    if (Extended(game) == scan::kPageDown && game.panels.InventoryScroll < 99 &&
        game.world.hero.CarriedSlot(game.panels.InventoryScroll + 1u) > 0 &&
        game.world.hero.CarriedSlot(4) > 0) {
        ++game.panels.InventoryScroll;
        h.drawInventoryPanel(game, game.panels.InventoryScroll);
    }
    if (Extended(game) == scan::kPageUp && game.panels.InventoryScroll > 1) {
        --game.panels.InventoryScroll;
        h.drawInventoryPanel(game, game.panels.InventoryScroll);
    }
    if (Extended(game) == scan::kF1) h.showHelp(game);
    if (Extended(game) == scan::kF2) FlushAndSavePosition(game);
    if (Extended(game) == scan::kF3) {
        game.command.Verb = "LOAD";
        h.loadPosition(game);
    }
    if (Extended(game) == scan::kF4) {
        game.command.RepeatRequested = true;
        DispatchCommand(game);
    }
    if (Extended(game) == scan::kF5) h.takeBack(game);
    return !(game.command.Verb == "END" || game.command.Verb == "EXIT" || game.WorldEnded);
}

void RunMainLoop(Game& game) {
    while (RunMainLoopTurn(game)) {
    }
}

}  // namespace vartomel

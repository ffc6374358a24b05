#include "commands/take_back.hpp"

#include <string>

#include "commands/look.hpp"
#include "commands/panels.hpp"
#include "screen/main_screen.hpp"
#include "view/world_panels.hpp"

namespace vartomel {

namespace {

// The text over the whole width of the CPU panel's line, so that nothing of
// the waiting text stays behind a short one.
void ShowWholePrompt(Game& game, std::string text) {
    text.resize(layout::kPromptWidth, ' ');
    ShowPrompt(game.display, text);
}

}  // namespace

void TakeBack(Game& game) {
    const std::optional<std::string> line = game.world.history.TakeBackLast(game.world);
    if (!line) {
        ShowWholePrompt(game, std::string(game.display.texts[EngineText::kNothingToTakeBack]));
        return;
    }
    // The lists may be shorter now than where their panels were scrolled to.
    game.panels.VisibleScroll = 1;
    game.panels.InventoryScroll = 1;
    DrawExitsPanel(game.world, game.display.screen);
    RedrawItemPanels(game);
    LookAround(game);
    ShowWholePrompt(game, std::string(game.display.texts[EngineText::kTakenBack]) + *line);
}

}  // namespace vartomel

#include "commands/look.hpp"

#include "screen/toolkit.hpp"
#include "world/message_panel.hpp"

namespace vartomel {

void LookAround(Game& game) {
    World& world = game.world;
    FillMessageLines(world.messages, world.CurrentLocation.description, CutMode::kWrapped);
    ShowMessageLines(world.messages, game.display);
}

void DrawExitsPanel(Game& game) {
    TextScreen& screen = game.display.screen;
    const int column = screen.CursorColumn(), row = screen.CursorRow();
    constexpr struct {
        const char* letter;
        int column;
    } kDirections[] = {{"S", 4}, {"J", 7}, {"V", 10}, {"Z", 13}};
    for (int d = 1; d <= 4; ++d) {
        const bool open = game.world.CurrentLocation.Exit(d) != 0;
        WriteAt(screen, kDirections[d - 1].letter, kDirections[d - 1].column, 2,
                open ? colour::kRed : colour::kLightGrey, colour::kLightGrey);
    }
    screen.MoveCursor(column, row);
}

}  // namespace vartomel

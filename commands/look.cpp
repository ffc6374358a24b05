/*
 * Puts the current location's description into the message lines, wrapped, and then shows them.
 */
#include "commands/look.hpp"

#include "view/message_panel.hpp"

namespace vartomel {

void LookAround(Game& game) {
    World& world = game.world;
    FillMessageLines(game.messages, world.CurrentLocation.description, CutMode::kWrapped);
    ShowMessageLines(game.messages, game.display);
}

}  // namespace vartomel

#include "commands/panels.hpp"

#include "view/world_panels.hpp"

namespace vartomel {

void RedrawVisiblePanel(Game& game) {
    DrawVisiblePanel(game.world, game.display.screen, game.display.texts,
                     static_cast<std::uint8_t>(game.panels.VisibleScroll));
}

void RedrawInventoryPanel(Game& game) {
    DrawInventoryPanel(game.world, game.display.screen, game.display.texts,
                       game.panels.InventoryScroll);
}

void RedrawItemPanels(Game& game) {
    RedrawVisiblePanel(game);
    RedrawInventoryPanel(game);
}

}  // namespace vartomel

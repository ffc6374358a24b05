#include "commands/drop.hpp"

#include "commands/item_lists.hpp"
#include "commands/not_found.hpp"
#include "commands/panels.hpp"

namespace vartomel {

void DropItem(Game& game, ItemNumber item) {
    World& world = game.world;
    if (item == 0) {
        ShowNotFound(game, EngineText::kNothingCarried, EngineText::kNothingCarriedPrompt);
        return;
    }
    // A location with 99 items takes no more: the item stays carried.
    if (!HasRoom(world.CurrentLocation.items)) return;
    if (RemoveItem(world.hero.carried, item)) AddItem(world.CurrentLocation.items, item);
    RedrawItemPanels(game);
}

}  // namespace vartomel

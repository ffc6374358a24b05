#include "commands/take.hpp"

#include "commands/item_lists.hpp"
#include "commands/not_found.hpp"
#include "commands/panels.hpp"
#include "commands/triggers.hpp"
#include "session/story_screens.hpp"
#include "view/text_records.hpp"

namespace vartomel {

void TakeItem(Game& game, ItemNumber item) {
    World& world = game.world;
    LocationRecord& here = world.CurrentLocation;
    game.command.DefaultTextPending = true;
    if (item == 0) {
        ShowNotFound(game, EngineText::kNothingToTake, EngineText::kNothingToTakePrompt);
        return;
    }
    if (IsTakeable(world.items, item)) {
        // With 499 items carried there is no slot left: the item stays where
        // it lies and nothing happens.
        if (!HasRoom(world.hero.carried)) return;
        if (RemoveItem(here.items, item)) AddItem(world.hero.carried, item);
    }
    if (!IsEmptyTriggerList(here.takeTriggers))
        FireTriggers(game, item, here.takeTriggers, ShowTakeText);
    if (game.command.DefaultTextPending) ShowTakeText(world, game.messages, game.display, item);
    if (TakeKills(world.items, item)) {
        PauseMore(game);
        ShowDeath(game, item);
    } else {
        RedrawItemPanels(game);
    }
}

}  // namespace vartomel

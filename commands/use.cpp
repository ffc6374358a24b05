#include "commands/use.hpp"

#include "commands/item_lists.hpp"
#include "commands/not_found.hpp"
#include "commands/panels.hpp"
#include "commands/reveals.hpp"
#include "commands/triggers.hpp"
#include "session/story_screens.hpp"
#include "view/text_records.hpp"

namespace vartomel {

namespace {

void Reveal(Game& game, ItemNumber item) {
    World& world = game.world;
    LocationRecord& here = world.CurrentLocation;
    // Triggers have run by now and may have read the location afresh, so the entry comes from the
    // list as it is after them.
    UseReveal* reveal = FindReveal(here.useReveals, item);
    if (reveal == nullptr) return;
    // A location with 99 items takes no more: the item stays hidden for now.
    if (!AddItem(here.items, reveal->revealedItem.Get())) return;
    ShowSpecialUseText(world, game.messages, game.display, item);
    RedrawItemPanels(game);
    game.command.DefaultTextPending = false;
    // The entry goes only after its item was added, so a use that found no room can be repeated
    // later.
    RemoveReveal(here.useReveals, reveal);
}

// A use that takes effect here: triggers, a reveal, consumption, and the
// special text when nothing else showed one.
void TakeEffect(Game& game, ItemNumber item) {
    World& world = game.world;
    LocationRecord& here = world.CurrentLocation;
    if (!IsEmptyTriggerList(here.useTriggers))
        FireTriggers(game, item, here.useTriggers, ShowSpecialUseText);
    Reveal(game, item);
    if (IsConsumedOnUse(world.items, item)) {
        // The item may lie here or be carried, so both lists are tried; one without it stays
        // unchanged.
        RemoveItem(here.items, item);
        RemoveItem(world.hero.carried, item);
        RedrawItemPanels(game);
    }
    if (game.command.DefaultTextPending) {
        game.command.DefaultTextPending = false;
        ShowSpecialUseText(world, game.messages, game.display, item);
    }
}

}  // namespace

void UseItem(Game& game, ItemNumber item) {
    World& world = game.world;
    game.command.DefaultTextPending = true;
    if (item == 0) {
        ShowNotFound(game, EngineText::kNothingCarried, EngineText::kNothingCarriedPrompt);
        return;
    }
    const bool usableHere = Holds(world.CurrentLocation.usableItems, item);
    if (!usableHere && UseKills(world.items, item)) {
        const std::uint8_t stage = UseStage(world.items, item);
        if (stage == 1) {
            ShowStagedUseText(world, game.messages, game.display, item);
            PauseMore(game);
            ShowDeath(game, item);
            RedrawItemPanels(game);
            game.command.DefaultTextPending = false;
            return;
        }
        if (stage > 1) {
            RedrawItemPanels(game);
            ShowStagedUseText(world, game.messages, game.display, item);
            game.command.DefaultTextPending = false;
        }
    }
    if (usableHere) TakeEffect(game, item);
    if (game.command.DefaultTextPending)
        ShowStagedUseText(world, game.messages, game.display, item);
}

}  // namespace vartomel

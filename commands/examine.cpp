#include "commands/examine.hpp"

#include <optional>

#include "commands/item_lists.hpp"
#include "commands/not_found.hpp"
#include "commands/object_names.hpp"
#include "commands/panels.hpp"
#include "commands/reveals.hpp"
#include "commands/triggers.hpp"
#include "session/story_screens.hpp"
#include "view/text_records.hpp"
#include "world/creatures.hpp"

namespace vartomel {

namespace {

// The creature name of the current location that ObjectName matches, exact
// names before prefixes (or, loosely, in the loose passes); its position 1..50.
std::optional<std::size_t> MatchCreatureName(const Game& game, Matching matching) {
    const auto& names = game.world.CurrentLocation.creatureNames;
    std::size_t count = 0;
    while (count < std::size(names) && !names[count].Empty()) ++count;
    const auto found = FindName(
        count, [&](std::size_t k) { return std::optional(names[k].View()); },
        game.command.ObjectName, matching);
    if (!found) return std::nullopt;
    return *found + 1;
}

// Whether ObjectName names the item by the exact rules, not only loosely.
bool NamedExactly(const Game& game, ItemNumber item) {
    const std::string_view name = ItemName(game.world.items, item).View();
    return FindName(
               1, [&](std::size_t) { return std::optional(name); }, game.command.ObjectName,
               Matching::kExact)
        .has_value();
}

void ExamineCreature(Game& game, std::size_t nameNumber) {
    World& world = game.world;
    game.command.ResolvedItem = static_cast<ItemNumber>(nameNumber);
    const NameString name = world.CurrentLocation.creatureNames[nameNumber - 1];
    // A name the location lists for a creature that its file does not hold
    // here (a transformation can leave one behind) is answered as any name
    // that is not found.
    if (const auto record = FindCreature(world, name.View(), world.hero.location.Get()))
        ShowCreatureText(world, game.messages, game.display, static_cast<int>(*record));
    else
        ShowNotFound(game, EngineText::kNothingHere, EngineText::kNothingHerePrompt);
}

void Reveal(Game& game, ItemNumber item) {
    World& world = game.world;
    LocationRecord& here = world.CurrentLocation;
    ExamineReveal* reveal = FindReveal(here.examineReveals, item);
    if (reveal == nullptr) return;
    if (reveal->countdown.Get() != 1) {
        reveal->countdown = static_cast<std::int16_t>(reveal->countdown.Get() - 1);
        return;
    }
    // A location with 99 items takes no more: the item stays hidden for now.
    if (!AddItem(here.items, reveal->revealedItem.Get())) return;
    ShowStagedExamineText(world, game.messages, game.display, item);
    RedrawVisiblePanel(game);
    game.command.DefaultTextPending = false;
    RemoveReveal(here.examineReveals, reveal);
}

}  // namespace

void ExamineObject(Game& game, ItemNumber item) {
    World& world = game.world;
    LocationRecord& here = world.CurrentLocation;
    // Creatures first, then items, each by the exact rules; only what
    // neither names exactly is looked for loosely, in the same order.
    auto creature = MatchCreatureName(game, Matching::kExact);
    if (!creature && (item == 0 || !NamedExactly(game, item)))
        creature = MatchCreatureName(game, Matching::kLoose);
    if (creature) {
        ExamineCreature(game, *creature);
        return;
    }
    if (item == 0) {
        ShowNotFound(game, EngineText::kNothingHere, EngineText::kNothingHerePrompt);
        return;
    }
    game.command.DefaultTextPending = true;

    if (ExamineKills(world.items, item)) {
        const std::uint8_t stage = ExamineStage(world.items, item);
        if (stage == 1) {
            ShowStagedExamineText(world, game.messages, game.display, item);
            PauseMore(game);
            ShowDeath(game, item);
            RedrawItemPanels(game);
            return;
        }
        if (stage > 1) {
            ShowStagedExamineText(world, game.messages, game.display, item);
            RedrawItemPanels(game);
            game.command.DefaultTextPending = false;
        }
    }
    if (!IsEmptyTriggerList(here.examineTriggers))
        FireTriggers(game, item, here.examineTriggers, ShowStagedExamineText);
    Reveal(game, item);
    if (game.command.DefaultTextPending) ShowExamineText(world, game.messages, game.display, item);
    if (IsConsumedOnExamine(world.items, item)) {
        RemoveItem(here.items, item);
        RemoveItem(world.hero.carried, item);
        RedrawItemPanels(game);
    }
}

}  // namespace vartomel

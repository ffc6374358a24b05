/*
 * Walks a trigger list for one item, transforming a location for each entry that names it and
 * refreshing memory and screen when the hero stands in the target. Clearing DefaultTextPending
 * tells the calling command that an entry fired.
 */
#include "commands/triggers.hpp"

#include <algorithm>
#include <string>

#include "commands/look.hpp"
#include "commands/panels.hpp"
#include "commands/transform.hpp"
#include "session/story_screens.hpp"
#include "view/world_panels.hpp"
#include "world/locations.hpp"

namespace vartomel {

bool IsEmptyTriggerList(const TriggerEntry (&list)[kTriggerEntries]) {
    return list[0].item.Get() <= 0;
}

void FireTriggers(Game& game, ItemNumber item, const TriggerEntry (&list)[kTriggerEntries],
                  TriggerTextStep textStep) {
    World& world = game.world;
    // The list may lie inside CurrentLocation, which the read below overwrites; TransformLocation
    // also takes its entry from this table.
    std::copy(std::begin(list), std::end(list), game.command.TriggerTable.begin());
    for (std::size_t i = 1; i <= kTriggerEntries; ++i) {
        const TriggerEntry entry = game.command.TriggerTable[i - 1];
        if (entry.item.Get() == 0) break;
        if (entry.item.Get() != item) continue;
        // An item first named in a later entry gets no text here, yet still clears the pending
        // flag.
        if (i == 1) textStep(world, game.messages, game.display, item);
        game.command.DefaultTextPending = false;
        TransformLocation(game, i);
        if (entry.target.Get() == world.hero.location.Get()) {
            ReadLocation(
                world, world.hero.location.Get(), world.CurrentLocation,
                "location " + std::to_string(world.hero.location.Get()) + ", the hero's location");
            PauseMore(game);
            LookAround(game);
            RedrawVisiblePanel(game);
            DrawExitsPanel(world, game.display.screen);
        }
    }
}

}  // namespace vartomel

#include "commands/location_verbs.hpp"

#include "commands/object_names.hpp"
#include "commands/use.hpp"

namespace vartomel {

void TryLocationVerb(Game& game) {
    const LocationRecord& here = game.world.CurrentLocation;
    const auto& verbs = here.localVerbs;
    CommandState& command = game.command;
    command.ResolvedItem = 0;
    bool named = false;
    // Exact names first: a verb bound to no item lets the search go on.
    for (std::size_t k = 0; k < std::size(verbs); ++k) {
        if (NameMatches(verbs[k].View(), command.Verb, MatchPass::kExact)) {
            named = true;
            command.ResolvedItem = here.localVerbItems[k].Get();
        }
        if (command.ResolvedItem != 0 || verbs[k].Empty()) break;
    }
    // Then the first name the verb begins, whatever its item.
    if (command.ResolvedItem == 0 && command.Verb.size() >= 3) {
        for (std::size_t k = 0; k < std::size(verbs); ++k) {
            if (NameMatches(verbs[k].View(), command.Verb, MatchPass::kPrefix)) {
                named = true;
                command.ResolvedItem = here.localVerbItems[k].Get();
                break;
            }
        }
    }
    // Only a verb the location does not know by the exact rules is looked at
    // loosely; there too the first name that fits decides, whatever its item.
    if (!named) {
        std::size_t count = 0;
        while (count < std::size(verbs) && !verbs[count].Empty()) ++count;
        const auto found = FindName(
            count, [&](std::size_t k) { return std::optional(verbs[k].View()); }, command.Verb,
            Matching::kLoose);
        if (found) command.ResolvedItem = here.localVerbItems[*found].Get();
    }
    if (command.ResolvedItem != 0) {
        command.UseFlag = true;
        UseItem(game, command.ResolvedItem);
    }
}

}  // namespace vartomel

#include "commands/location_verbs.hpp"

#include "commands/object_names.hpp"
#include "commands/use.hpp"

namespace vartomel {

void TryLocationVerb(Game& game) {
    const LocationRecord& here = game.world.CurrentLocation;
    game.ResolvedItem = 0;
    // Exact names first: a verb bound to no item lets the search go on.
    for (std::size_t k = 0; k < std::size(here.localVerbs); ++k) {
        if (NameMatches(here.localVerbs[k].View(), game.Verb, MatchPass::kExact))
            game.ResolvedItem = here.localVerbItems[k].Get();
        if (game.ResolvedItem != 0 || here.localVerbs[k].Empty()) break;
    }
    // Then the first name the verb begins, whatever its item.
    if (game.ResolvedItem == 0 && game.Verb.size() >= 3) {
        for (std::size_t k = 0; k < std::size(here.localVerbs); ++k) {
            if (NameMatches(here.localVerbs[k].View(), game.Verb, MatchPass::kPrefix)) {
                game.ResolvedItem = here.localVerbItems[k].Get();
                break;
            }
        }
    }
    if (game.ResolvedItem != 0) {
        game.UseFlag = true;
        UseItem(game, game.ResolvedItem);
    }
}

}  // namespace vartomel

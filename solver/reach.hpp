#pragma once
// What the explored positions showed of the world: the heroes (where the
// hero stood, what was carried), the places stood in (as they were in memory,
// and as their records were just before the hero arrived), and the creature
// files seen from a place. From them, the content no position reaches.
//
// A location is reached when the hero stands in it; an item when it lies
// where the hero stands, is carried, or is used by a verb of that place; a
// creature when it is in the place the hero stands in and the place names
// it; a trigger, reveal or danger entry
// when a place the hero stands in holds it (up to the first empty entry of
// its list, as the game reads the lists), or, for a trigger, when it fires;
// entries are told apart by what they hold.

#include <cstdint>
#include <set>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "compile/world_files.hpp"
#include "solver/solver.hpp"
#include "solver/state_store.hpp"
#include "solver/world_names.hpp"

namespace vartomel {

// What an entry holds, as the report tells entries apart: its kind and its
// words (a reveal's countdown left out: it counts down in play).
using EntryKey = std::tuple<int, int, int, int>;
enum EntryKind { kExamineReveal, kUseReveal, kExamineTrigger, kUseTrigger, kTakeTrigger, kDanger };

struct ReachedParts {
    std::unordered_set<std::uint32_t> heroes, places;
    // Location numbers stood in beside those of the heroes (solver/zones.hpp).
    std::set<int> stoodIn;
    // (creature file, place) pairs.
    std::set<std::pair<std::uint32_t, std::uint32_t>> creatures;
    // The trigger entries seen to fire, when the search can tell which fired
    // (every typed name fits one item): a trigger is then reached when it
    // fires, not when the hero stands where it is.
    bool firingKnown = false;
    std::set<EntryKey> fired;
};

// Everything but the texts, which the game's messages tell.
UnreachableContent UnreachableFrom(const WorldFiles& world, const WorldNames& names,
                                   const ReachedParts& reached, const PartPool& heroes,
                                   const PartPool& places, const PartPool& creatureFiles);

}  // namespace vartomel

#pragma once
// The walkthrough deviation search: what a search cut by its budget still
// proves. The walkthrough is followed from a new game, position by
// position; from every position along it every line of up to `depth` of the
// solver's commands is tried, and every position such a deviation reaches is
//   - winnable: a search from it, breadth first, reaches a position of the
//     walkthrough (from which the rest of the walkthrough wins), the ending,
//     or a position already proved winnable;
//   - lost: the relaxed game proves it lost (solver/relaxed_model.hpp), or
//     a complete search of everything it reaches, within `perPosition`
//     positions, finds no way to the ending (passing over the positions the
//     relaxed game proves lost);
//   - or unknown: neither within the budget.
// A lost position is a dead end, named by the command that led into it
// from a position that was not lost, with the line of play from a new game.

#include <csignal>
#include <cstddef>
#include <string>
#include <vector>

#include "compile/world_files.hpp"
#include "solver/solver.hpp"
#include "solver/world_names.hpp"

namespace vartomel {

struct DeviationOptions {
    std::size_t depth = 2;
    // The positions held in all, and searched from one deviated position.
    std::size_t maxStates = 200'000;
    std::size_t perPosition = 5'000;
    // Off: a position is proved lost only by a search of everything it
    // reaches.
    bool proveLost = true;
    // As SolveOptions::killingStagesRideAlong.
    bool killingStagesRideAlong = true;
    double seconds = 10;
    const volatile std::sig_atomic_t* stop = nullptr;
};

struct DeviationResult {
    // Why the walkthrough could not be followed; empty when it was.
    std::string problem;
    std::size_t depth = 0;
    // Positions along the walkthrough, and the positions deviations reached
    // off it: winnable, lost or unknown.
    std::size_t walkthrough = 0, positions = 0, winnable = 0, lost = 0, unknown = 0;
    // Of the lost deviations, those the relaxed game proved lost.
    std::size_t provedLost = 0;
    // The budget ran out before every deviation was tried.
    bool cut = false;
    std::vector<DeadEnd> deadEnds;
};

DeviationResult SearchDeviations(const WorldFiles& world, const WorldNames& names,
                                 const CommandList& walkthrough, const DeviationOptions& options);

// "walkthrough deviations up to 2 commands: 1234 positions, 1200 winnable,
// 30 lost (28 proved by the relaxed game), 4 unknown" (", cut by the budget"
// when it was).
std::string DeviationSummary(const DeviationResult& result);

}  // namespace vartomel

#pragma once
// The search with its findings replayed before they are told: every line
// the result reports is played on a new game and followed along the
// positions the search found (solver/line_walk.hpp), and with a verify
// asked for, positions drawn at random are replayed against their
// successors (solver/solve_verify.hpp). What does not replay is a solver
// fault, in result.faults.

#include "solver/solve_verify.hpp"
#include "solver/solver.hpp"

namespace vartomel {

// verify: none, or the draw to verify and the report to fill.
SolveResult SolveChecked(const WorldFiles& world, const WorldNames& names, SolveOptions options,
                         const VerifyOptions* verify = nullptr, VerifyReport* report = nullptr);

}  // namespace vartomel

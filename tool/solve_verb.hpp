#pragma once
// The solver's verbs of vartomel-world (docs/solver.md):
//   solve SOURCE|DIR [--max-states N] [--seconds S] [--jobs J] [--json]
//         [--keys FILE] [--stop-at-win]
//   check SOURCE|DIR [--strict] [--solve]: the check, and with --solve the
//         solver's findings as warnings.

#include <csignal>
#include <optional>
#include <ostream>
#include <string>

#include "solver/solver.hpp"
#include "tool/tool_verb.hpp"

namespace vartomel {

// The small budget of check --solve and of the author's tests.
inline constexpr std::size_t kBriefStates = 20'000;
inline constexpr double kBriefSeconds = 10;

// A budget as the help texts give it: "20000 positions and 10 seconds".
std::string BudgetText(std::size_t states, double seconds);
// A number of seconds as the help texts give it ("10", "2.5").
std::string SecondsText(double seconds);

// Solves a world (a source folder or a built one) within the small budget;
// nothing when it does not build or cannot be read (the reasons go to err).
// A signal that sets *stop ends the search early.
std::optional<SolveResult> SolveBriefly(const std::string& world,
                                        const volatile std::sig_atomic_t* stop, std::ostream& err);

// One line for a dead end: the command, where, and the line of play to it.
std::string DeadEndLine(const DeadEnd& dead);

extern const ToolVerb kSolveVerb;
// The check verb of the source toolchain (check_verb.cpp), with --solve added.
extern const ToolVerb kSolvingCheckVerb;

}  // namespace vartomel

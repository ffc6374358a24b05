#pragma once
// The solver's verbs of vartomel-world (docs/solver.md):
//   solve SOURCE|DIR [--max-states N] [--seconds S] [--jobs J] [--json]
//         [--keys FILE] [--stop-at-win] [--verify N]
//   check SOURCE|DIR [--strict] [--solve [--deviation D]]: the check, and with
//         --solve the solver's findings as warnings.

#include <csignal>
#include <optional>
#include <ostream>
#include <string>

#include "solver/deviation_search.hpp"
#include "solver/solver.hpp"
#include "tool/tool_verb.hpp"
#include "tool/verb_arguments.hpp"

namespace vartomel {

// The small budget of check --solve and of the author's tests.
inline constexpr std::size_t kBriefStates = 20'000;
inline constexpr double kBriefSeconds = 10;

// A budget as the help texts give it: "20000 positions and 10 seconds".
std::string BudgetText(std::size_t states, double seconds);
// A number of seconds as the help texts give it ("10", "2.5").
std::string SecondsText(double seconds);

// The walkthrough deviations searched by default when the search was cut.
inline constexpr std::size_t kDefaultDeviation = 2;
inline constexpr std::size_t kMostDeviation = 4;
// The walkthrough of a source folder.
inline constexpr const char* kWalkthroughFile = "walkthrough.txt";

// What the small budget found: the search, and when the budget cut it, the
// walkthrough deviation search of the source's walkthrough.txt.
struct BriefFindings {
    SolveResult solved;
    std::optional<DeviationResult> deviations;
    // Every dead end of both, each (place and command) once.
    std::vector<DeadEnd> DeadEnds() const;
    // How far the search got: "20000 positions, search complete" or, cut,
    // with the deviation search's summary.
    std::string Extent() const;
};

// Solves a world (a source folder or a built one) within the small budget;
// nothing when it does not build or cannot be read (the reasons go to err).
// A signal that sets *stop ends the search early. A search the budget cut
// is followed by the deviation search of up to `deviation` commands (none
// for 0), for a source with a walkthrough.
std::optional<BriefFindings> SolveBriefly(const std::string& world, std::size_t deviation,
                                          const volatile std::sig_atomic_t* stop,
                                          std::ostream& err);

// The --deviation D option of test and check --solve (kDefaultDeviation
// when it is not given); a usage error for a number out of range.
std::size_t DeviationOption(const VerbArguments& arguments);

// One line for a dead end: the command, where, and the line of play to it.
std::string DeadEndLine(const DeadEnd& dead);

extern const ToolVerb kSolveVerb;
// The check verb of the source toolchain (check_verb.cpp), with --solve added.
extern const ToolVerb kSolvingCheckVerb;

}  // namespace vartomel

#pragma once
// vartomel-world solve SOURCE|DIR [--max-states N] [--seconds S] [--jobs J]
// [--json] [--keys FILE]: the solver from the command line (docs/solver.md).

#include <ostream>
#include <span>
#include <string>

namespace vartomel {

inline constexpr const char* kSolveUsage =
    "usage: vartomel-world solve SOURCE|DIR [--max-states N] [--seconds S] [--jobs J] [--json]\n"
    "                            [--keys FILE] [--stop-at-win]\n";
inline constexpr const char* kSolveHelp =
    "usage: vartomel-world solve SOURCE|DIR [--max-states N] [--seconds S] [--jobs J] [--json]\n"
    "                            [--keys FILE] [--stop-at-win]\n"
    "\n"
    "Plays every line of play of the world (a source folder, or a world built in\n"
    "DIR) from a new game with the game itself, breadth first: the four moves,\n"
    "taking, examining, using and dropping everything in sight or carried, and\n"
    "each verb of the location. Reports whether the ending can be reached and the\n"
    "shortest way there, the dead ends (commands after which the game can no\n"
    "longer be won), the deaths, and every location, item, creature, text,\n"
    "trigger, reveal and danger that no line of play reaches or shows.\n"
    "\n"
    "  --max-states N  stop before holding more than N positions (200000)\n"
    "  --seconds S     stop after S seconds (60)\n"
    "  --jobs J        run J games side by side, on J threads (1)\n"
    "  --stop-at-win   stop at the first (shortest) way to the ending\n"
    "  --json          print one JSON object instead of the text\n"
    "  --keys FILE     write the winning commands as a key script for play\n"
    "\n"
    "Exit code 0 when the search was complete, the world winnable and without\n"
    "dead ends or unreachable content; 1 when winnable with dead ends, with\n"
    "unreachable content, or not searched completely; 2 when not winnable within\n"
    "the budget, on a usage error or a world that does not build.\n";

int RunSolveVerb(std::span<const std::string> arguments, std::ostream& out, std::ostream& err);

// vartomel-world check SOURCE|DIR --solve [--strict]: the check, then, for a
// world without errors, the solver within a small budget, whose findings are
// told as warnings (with --strict they make the exit code 1).
int RunCheckWithSolve(std::span<const std::string> arguments, std::ostream& out, std::ostream& err);
// Whether the arguments after "check" ask for the solver.
bool ChecksWithSolve(std::span<const std::string> arguments);

}  // namespace vartomel

#pragma once
// vartomel-world play DIR --keys SCRIPT [--expect-ending] [--screen]: the
// headless player from the command line (docs/headless-player.md).

#include <ostream>
#include <span>
#include <string>

namespace vartomel {

inline constexpr const char* kPlayUsage =
    "usage: vartomel-world play DIR --keys SCRIPT [--expect-ending] [--screen]\n";
inline constexpr const char* kPlayHelp =
    "usage: vartomel-world play DIR --keys SCRIPT [--expect-ending] [--screen]\n"
    "\n"
    "Plays the world built in DIR with the game itself, without a terminal: the\n"
    "keys come from SCRIPT, one command a line, or a line of keys such as\n"
    "<F2> or <Up> <Enter>; every wait for any key is answered with Enter unless\n"
    "the next line names keys. Prints what the game shows as a transcript: each\n"
    "line of the script after \"> \", the lines of the message panel, and the\n"
    "prompts of the CPU panel after \"[CPU] \". DIR is not changed.\n"
    "\n"
    "  --expect-ending  exit 0 only when the ending is reached, 1 otherwise\n"
    "  --screen         print the last screen after the transcript\n"
    "\n"
    "A script that cannot be read exits 2; a runtime error of the game exits with\n"
    "its number, after the transcript up to it.\n";

// The verb's arguments after "play". Returns the exit code; usage errors go to err.
int RunPlayVerb(std::span<const std::string> arguments, std::ostream& out, std::ostream& err);

}  // namespace vartomel

#pragma once
// The game in line mode (vartomel --plain): the same run as on the terminal,
// the lock, the unpacking and the packing at exit included, with the player
// reading and typing lines on standard input and output (see line_console.hpp).

#include <string>

#include "platform/clock.hpp"

namespace vartomel {

// Plays one run on the world in dataDir (ending in a path separator), reading
// lines from input and writing them to output; returns the exit code. The
// failures are RunGame's.
int RunLineMode(TimeSource& time, const std::string& dataDir, int input, int output);

}  // namespace vartomel

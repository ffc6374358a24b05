#pragma once
// The game in line mode (vartomel --plain): the same run as on the terminal,
// the lock, the unpacking and the packing at exit included, with the player
// reading and typing lines on standard input and output (see line_console.hpp).

#include <stdexcept>
#include <string>

#include "platform/clock.hpp"

namespace vartomel {

// Plays one run on the world in dataDir (ending in a path separator), reading
// lines from input and writing them to output; returns the exit code. The
// failures are RunGame's, and OutputNotWritten after a run whose output
// failed.
int RunLineMode(TimeSource& time, const std::string& dataDir, int input, int output);

// A write to the output failed (a full disk, a reader gone): the run ended
// there as END ends it, and the message names the system's error. Not a
// runtime error of the game: the program exits with 1.
class OutputNotWritten : public std::runtime_error {
  public:
    explicit OutputNotWritten(int error);
};

}  // namespace vartomel

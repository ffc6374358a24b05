#pragma once
// The run as a whole: start-up, the main key loop, shutdown.

#include <stdexcept>
#include <string>

#include "platform/clock.hpp"
#include "platform/console.hpp"

namespace vartomel {

struct Game;

// Plays one run on the world in dataDir (which ends in a path separator) on
// the given console and returns the exit code. A failure throws RuntimeError;
// another game playing in dataDir, DataDirectoryInUse.
int RunGame(Console& console, TimeSource& time, const std::string& dataDir);

// The start was refused because another game holds the directory's lock.
// No file was touched; the message names the directory.
class DataDirectoryInUse : public std::runtime_error {
  public:
    DataDirectoryInUse(const std::string& dataDir, const std::string& lockPath);
};

// The same on a Game made by the caller, in its DataDir (tests look at the
// Game afterwards).
int RunGame(Game& game);

}  // namespace vartomel

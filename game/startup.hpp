#pragma once
// The run as a whole: start-up, the main key loop, shutdown.

#include "platform/clock.hpp"
#include "platform/console.hpp"

namespace vartomel {

struct Game;

// Plays one run in the current directory on the given console and returns
// the exit code. A failure throws RuntimeError.
int RunGame(Console& console, TimeSource& time);

// The same on a Game made by the caller (tests look at it afterwards).
int RunGame(Game& game);

}  // namespace vartomel

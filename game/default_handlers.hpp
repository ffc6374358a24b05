#pragma once
// The real operations behind the dispatcher and the main loop.

#include "session/game_handlers.hpp"

namespace vartomel {

const GameHandlers& DefaultGameHandlers();

}  // namespace vartomel

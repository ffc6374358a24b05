#pragma once
#include "session/game.hpp"

namespace vartomel {

// ZPĚT and F5: the world as it was before the last command that changed
// it, the hero where he stood and carrying what he carried; the screen
// shows the place again and the CPU panel names the command taken back.
// Without such a command the CPU panel says so and nothing changes. The
// game clock runs on.
void TakeBack(Game& game);

}  // namespace vartomel

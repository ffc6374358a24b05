#pragma once
#include "session/game.hpp"

namespace vartomel {

// Lets the player edit the command that a printable key began (or shows the
// last one again for a repeat), cuts it into Verb and ObjectName, and runs it
// through every verb test in order; a line nothing takes earns the refusal.
void DispatchCommand(Game& game);

}  // namespace vartomel

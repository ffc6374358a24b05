#pragma once
#include "session/game.hpp"

namespace vartomel {

// Shows the description of the current location in the message panel.
void LookAround(Game& game);

}  // namespace vartomel

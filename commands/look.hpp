#pragma once
#include "game/game.hpp"

namespace vartomel {

// Shows the description of the current location again.
void LookAround(Game& game);

}  // namespace vartomel

#pragma once
#include "session/game.hpp"

namespace vartomel {

// Moves the hero through the exit of the current location in direction
// 1 (S), 2 (J), 3 (V) or 4 (Z).
void MoveHero(Game& game, int direction);

}  // namespace vartomel

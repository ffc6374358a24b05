#pragma once
#include "session/game.hpp"

namespace vartomel {

// Puts the game into its starting state: a fresh game from the world's base
// files, or the position a load has just copied into the working files (no
// intro then). Restarts the game clock and redraws the screen.
void StartNewGame(Game& game, NewGameFrom from);

}  // namespace vartomel

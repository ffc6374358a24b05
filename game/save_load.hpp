#pragma once
#include "session/game.hpp"

namespace vartomel {

// Copies the working files to the save set.
void SavePosition(Game& game);
// Copies the save set back and continues from it.
void LoadPosition(Game& game);

}  // namespace vartomel

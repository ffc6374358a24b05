#pragma once
// The data directory, the long-lived buffers and the bindings of the data files.

#include "game/game.hpp"

namespace vartomel {

void AllocateBuffers(Game& game);
// Binds every data file to DataDir + its name.
void BindDataFiles(Game& game);
// Closes every file that is still open.
void CloseOpenFiles(Game& game);

}  // namespace vartomel

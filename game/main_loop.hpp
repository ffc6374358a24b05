#pragma once
#include "session/game.hpp"

namespace vartomel {

// Reads keys and acts on them until Verb is "END" or "EXIT" or the hero has
// walked out of the world.
void RunMainLoop(Game& game);

// One turn of the loop: read a key, redraw the prompt panel, dispatch a
// printable key, act on an extended one. True while the loop goes on.
bool RunMainLoopTurn(Game& game);

}  // namespace vartomel

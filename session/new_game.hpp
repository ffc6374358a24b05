#pragma once
#include <string>

#include "session/game.hpp"

namespace vartomel {

// Puts the game into its starting state: a fresh game from the world's base
// files, or the position a load has just copied into the working files (no
// intro then). Restarts the game clock and redraws the screen.
void StartNewGame(Game& game, NewGameFrom from);

// Makes destination a byte-for-byte copy of source.
void CopyFile(const std::string& source, const std::string& destination);

// Writes the in-memory location and hero back to their working files.
void FlushLocationAndHero(Game& game);

}  // namespace vartomel

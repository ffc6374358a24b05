#pragma once
#include <string>

#include "game/game.hpp"

namespace vartomel {

// Puts the game into its starting state: a fresh game, or the loaded
// position when Verb is "LOAD". Restarts the game clock and redraws the screen.
void StartNewGame(Game& game);

// Makes destination a byte-for-byte copy of source.
void CopyFile(const std::string& source, const std::string& destination);

// Writes the in-memory location and hero back to their working files.
void FlushLocationAndHero(Game& game);

}  // namespace vartomel

#pragma once
// The report of the item commands that nothing of the typed name is at hand.

#include "session/game.hpp"

namespace vartomel {

// Shows the world's text of message as the only line of a message, hides
// the cursor and writes the text of prompt into the CPU panel; the main
// loop's next key answers it.
void ShowNotFound(Game& game, EngineText message, EngineText prompt);

}  // namespace vartomel

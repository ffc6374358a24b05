#pragma once
// The report of the item commands that nothing of the typed name is at hand.

#include <string_view>

#include "session/game.hpp"

namespace vartomel {

// Shows shortText as the only line of a message, hides the cursor and writes
// longText into the CPU panel; the main loop's next key answers it.
void ShowNotFound(Game& game, std::string_view shortText, std::string_view longText);

}  // namespace vartomel

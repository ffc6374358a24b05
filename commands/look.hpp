#pragma once
#include "game/game.hpp"

namespace vartomel {

// Shows the description of the current location in the message panel.
void LookAround(Game& game);

// Shows in the exits panel which directions lead somewhere: a letter in red
// for an exit, grey on grey (invisible) for none. Leaves the cursor where it was.
void DrawExitsPanel(Game& game);

}  // namespace vartomel

#pragma once
#include "game/game.hpp"

namespace vartomel {

// Finds the item that ObjectName names, for the action flag that is set, and
// leaves its number in ResolvedItem (0 when nothing matches).
void ResolveObject(Game& game);

}  // namespace vartomel

#pragma once
#include <cstdint>

#include "session/game.hpp"

namespace vartomel {

// Drops the item in the current location.
void DropItem(Game& game, ItemNumber item);

}  // namespace vartomel

#pragma once
#include <cstdint>

#include "session/game.hpp"

namespace vartomel {

// Takes the item into the inventory.
void TakeItem(Game& game, ItemNumber item);

}  // namespace vartomel

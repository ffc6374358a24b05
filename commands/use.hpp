#pragma once
#include <cstdint>

#include "session/game.hpp"

namespace vartomel {

// Uses the item.
void UseItem(Game& game, ItemNumber item);

}  // namespace vartomel

#pragma once
#include <cstdint>

#include "game/game.hpp"

namespace vartomel {

// Takes the item into the inventory.
void TakeItem(Game& game, std::uint16_t item);

}  // namespace vartomel

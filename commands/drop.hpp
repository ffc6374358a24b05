#pragma once
#include <cstdint>

#include "game/game.hpp"

namespace vartomel {

// Drops the item in the current location.
void DropItem(Game& game, std::uint16_t item);

}  // namespace vartomel

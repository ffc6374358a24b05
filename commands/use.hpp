#pragma once
#include <cstdint>

#include "game/game.hpp"

namespace vartomel {

// Uses the item.
void UseItem(Game& game, std::uint16_t item);

}  // namespace vartomel

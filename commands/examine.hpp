#pragma once
#include <cstdint>

#include "game/game.hpp"

namespace vartomel {

// Examines the item or creature.
void ExamineObject(Game& game, std::uint16_t item);

}  // namespace vartomel

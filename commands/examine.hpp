#pragma once
#include <cstdint>

#include "session/game.hpp"

namespace vartomel {

// Examines the item or creature.
void ExamineObject(Game& game, ItemNumber item);

}  // namespace vartomel

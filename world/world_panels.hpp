#pragma once
// The item panels drawn from the world: the hero's carried slots and the
// current location's items, named from the item table.

#include <cstdint>

#include "screen/text_screen.hpp"
#include "world/world.hpp"

namespace vartomel {

void DrawInventoryPanel(World& world, TextScreen& screen, std::uint16_t position);
void DrawVisiblePanel(World& world, TextScreen& screen, std::uint8_t position);

}  // namespace vartomel

#pragma once
// The panels drawn from the world: the hero's carried slots and the current
// location's items, named from the item table, and the exits of the current
// location.

#include <cstdint>

#include "packing/engine_texts_file.hpp"
#include "screen/text_screen.hpp"
#include "world/world.hpp"

namespace vartomel {

void DrawInventoryPanel(const World& world, TextScreen& screen, const EngineTexts& texts,
                        std::uint16_t position);
void DrawVisiblePanel(const World& world, TextScreen& screen, const EngineTexts& texts,
                      std::uint8_t position);

// Shows in the exits panel which directions lead somewhere: a letter in red
// for an exit, grey on grey (invisible) for none. Leaves the cursor where it was.
void DrawExitsPanel(const World& world, TextScreen& screen);

}  // namespace vartomel

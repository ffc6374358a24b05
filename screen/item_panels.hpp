#pragma once
// The two item panels at the bottom of the main screen: the inventory (a
// numbered window of four rows into the carried slots) and the visible things
// (two columns of four into the location's items, unlisted items skipped).
// A " >> " on the bottom border says there is more.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "packing/engine_texts_file.hpp"
#include "screen/text_screen.hpp"

namespace vartomel {

// What a panel needs to know of an item.
struct PanelItem {
    std::string_view name;
    // The item table's unlisted byte: 0 listed, 1 skipped; any other value
    // leaves its cell empty.
    std::uint8_t unlisted = 0;
};
using PanelItemLookup = std::function<PanelItem(std::int16_t item)>;

// Lists the carried slots (500) from slot position on; leaves the cursor where it was.
void DrawInventoryPanel(TextScreen& screen, const EngineTexts& texts,
                        std::span<const std::int16_t> carried, const PanelItemLookup& lookup,
                        std::uint16_t position);
// Lists the location's items (100) from entry position on; leaves the cursor where it was.
void DrawVisiblePanel(TextScreen& screen, const EngineTexts& texts,
                      std::span<const std::int16_t> items, const PanelItemLookup& lookup,
                      std::uint8_t position);

}  // namespace vartomel

/*
 * Copies the world's stored item lists into plain integers and passes them to the panel drawing
 * together with a lookup into the item table.
 */
#include "world/world_panels.hpp"

#include <array>

#include "screen/item_panels.hpp"

namespace vartomel {

namespace {

template <std::size_t N>
std::array<std::int16_t, N> Numbers(const Int16LE (&list)[N]) {
    std::array<std::int16_t, N> numbers{};
    // Empty slots are copied as 0 too, so each entry keeps its slot position.
    for (std::size_t i = 0; i < N; ++i) numbers[i] = list[i].Get();
    return numbers;
}

PanelItemLookup LookupIn(const ItemTable& items) {
    // The table is captured by reference, so the lookup must not outlive the items it was made
    // from.
    return [&items](std::int16_t item) {
        return PanelItem{ItemName(items, item).View(), items.unlisted[ItemIndex(item, "unlisted")]};
    };
}

}  // namespace

void DrawInventoryPanel(World& world, TextScreen& screen, std::uint16_t position) {
    const auto carried = Numbers(world.hero.carried);
    DrawInventoryPanel(screen, carried, LookupIn(world.items), position);
}

void DrawVisiblePanel(World& world, TextScreen& screen, std::uint8_t position) {
    const auto items = Numbers(world.CurrentLocation.items);
    DrawVisiblePanel(screen, items, LookupIn(world.items), position);
}

}  // namespace vartomel

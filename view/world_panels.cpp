#include "view/world_panels.hpp"

#include <array>

#include "screen/item_panels.hpp"
#include "screen/toolkit.hpp"

namespace vartomel {

namespace {

template <std::size_t N>
std::array<std::int16_t, N> Numbers(const Int16LE (&list)[N]) {
    std::array<std::int16_t, N> numbers{};
    for (std::size_t i = 0; i < N; ++i) numbers[i] = list[i].Get();
    return numbers;
}

// Keeps a reference to the table, so the lookup must not outlive it. The name is fetched first:
// item 501 throws with field "name" before "unlisted" is tried.
PanelItemLookup LookupIn(const ItemTable& items) {
    return [&items](std::int16_t item) {
        return PanelItem{ItemName(items, item).View(), items.unlisted[ItemIndex(item, "unlisted")]};
    };
}

}  // namespace

void DrawInventoryPanel(const World& world, TextScreen& screen, const EngineTexts& texts,
                        std::uint16_t position) {
    const auto carried = Numbers(world.hero.carried);
    DrawInventoryPanel(screen, texts, carried, LookupIn(world.items), position);
}

void DrawVisiblePanel(const World& world, TextScreen& screen, const EngineTexts& texts,
                      std::uint8_t position) {
    const auto items = Numbers(world.CurrentLocation.items);
    DrawVisiblePanel(screen, texts, items, LookupIn(world.items), position);
}

void DrawExitsPanel(const World& world, TextScreen& screen) {
    const int column = screen.CursorColumn(), row = screen.CursorRow();
    constexpr struct {
        const char* letter;
        int column;
    } kDirections[] = {{"S", 4}, {"J", 7}, {"V", 10}, {"Z", 13}};
    // Exits count from 1 and the letters from 0: d = 3 writes V at column 10.
    for (int d = 1; d <= 4; ++d) {
        const bool open = world.CurrentLocation.Exit(d) != 0;
        WriteAt(screen, kDirections[d - 1].letter, kDirections[d - 1].column, 2,
                open ? colour::kRed : colour::kLightGrey, colour::kLightGrey);
    }
    screen.MoveCursor(column, row);
}

}  // namespace vartomel

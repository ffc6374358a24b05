#include "screen/item_panels.hpp"

#include <string>

#include "screen/main_screen.hpp"
#include "screen/toolkit.hpp"

namespace vartomel {

namespace {

constexpr int kFirstListRow = 45;
constexpr std::uint8_t kShownNameLength = 20;
constexpr std::string_view kMoreMarker = " >> ";

// Puts the cursor back on every way out of a drawing function, the early returns included. It must
// be created before the first drawing call, since it remembers the place the cursor has at that
// moment.
struct CursorKeeper {
    explicit CursorKeeper(TextScreen& s)
        : screen(s), column(s.CursorColumn()), row(s.CursorRow()) {}
    ~CursorKeeper() { screen.MoveCursor(column, row); }
    TextScreen& screen;
    int column, row;
};

}  // namespace

void DrawInventoryPanel(TextScreen& screen, const EngineTexts& texts,
                        std::span<const std::int16_t> carried, const PanelItemLookup& lookup,
                        std::uint16_t position) {
    CursorKeeper keep(screen);
    DrawInventoryFrame(screen, texts);
    if (position < 1) return;
    for (std::size_t k = position; k <= carried.size(); ++k) {
        const std::int16_t item = carried[k - 1];
        if (item == 0) break;
        const std::size_t shown = k - position;
        if (shown >= 4) {
            WriteAt(screen, kMoreMarker, 75, 49, colour::kBlinkingRed, colour::kLightGrey);
            break;
        }
        const int row = kFirstListRow + static_cast<int>(shown);
        WriteAt(screen, NumberToText(static_cast<std::int32_t>(k)) + ". ", 50, row, colour::kRed,
                colour::kLightGrey);
        WriteAt(screen, LeftPart(lookup(item).name, kShownNameLength), 53, row, colour::kBlack,
                colour::kLightGrey);
    }
}

void DrawVisiblePanel(TextScreen& screen, const EngineTexts& texts,
                      std::span<const std::int16_t> items, const PanelItemLookup& lookup,
                      std::uint8_t position) {
    CursorKeeper keep(screen);
    DrawVisibleFrame(screen, texts);
    if (position < 1) return;
    std::size_t skipped = 0;
    for (std::size_t k = position; k <= items.size(); ++k) {
        const std::int16_t item = items[k - 1];
        if (item == 0) break;
        const std::size_t cell = k - position - skipped;
        const PanelItem entry = lookup(item);
        if (entry.unlisted == 0) {
            const int column = cell <= 3 ? 3 : 23;
            const int row = kFirstListRow + static_cast<int>(cell <= 3 ? cell : cell - 4);
            WriteAt(screen, LeftPart(entry.name, kShownNameLength), column, row, colour::kBlack,
                    colour::kLightGrey);
        }
        if (entry.unlisted == 1) ++skipped;
        if (k - position - skipped == 7) {
            WriteAt(screen, kMoreMarker, 40, 49, colour::kBlinkingRed, colour::kLightGrey);
            break;
        }
    }
}

}  // namespace vartomel

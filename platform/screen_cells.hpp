#pragma once
// The cells of the 80x50 text screen as a console back end receives them: a
// code page 852 character byte and a PC attribute byte per cell (bits 0-3
// foreground, 4-6 background, 7 blink), row by row from the top-left corner.

#include <array>
#include <cstdint>

namespace vartomel {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 50;
constexpr int kScreenCells = kScreenColumns * kScreenRows;

struct ScreenCell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0;

    friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

using ScreenCells = std::array<ScreenCell, kScreenCells>;

// Rows firstRow..lastRow (1..50) moved up by `lines` since the screen was
// last presented: the top lines left the band and as many new rows came in
// at its bottom. A back end may send this as a scroll of those rows and then
// only what still differs; lines == 0 says nothing moved. The cells always
// tell the whole truth, so a back end may ignore it.
struct RowScroll {
    int firstRow = 0;
    int lastRow = 0;
    int lines = 0;

    friend bool operator==(const RowScroll&, const RowScroll&) = default;
};

// A cell of the screen; column 0 says none.
struct CellPlace {
    int column = 0;  // 1..80
    int row = 0;     // 1..50

    friend bool operator==(const CellPlace&, const CellPlace&) = default;
};

// What a back end shows: the cells and, when it is visible, the cursor.
struct ScreenImage {
    const ScreenCells& cells;
    int cursorColumn;  // 1..80
    int cursorRow;     // 1..50
    bool cursorVisible;
    RowScroll scroll = {};
    // A cell that changes frame after frame (the clock's last digit), where
    // a back end may keep a way back at hand; a hint like scroll.
    CellPlace ticking = {};
};

}  // namespace vartomel

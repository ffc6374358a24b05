#pragma once
// The terminal console's own texts. They are drawn straight onto the
// terminal, not through the game's screen, so they are wide strings rather
// than code page 852.

#include <array>
#include <string>
#include <string_view>

#include "platform/screen_cells.hpp"

namespace vartomel::texts {

// The notice shown instead of the game while the terminal is smaller than
// the game's screen, one line each from the top-left corner.
inline constexpr std::wstring_view kTerminalTooSmall = L"Okno terminálu je příliš malé:";
inline constexpr std::wstring_view kTerminalSizeNeeded = L"hra potřebuje ";
inline constexpr std::wstring_view kTerminalSizeNow = L", teď má ";
inline constexpr std::wstring_view kTerminalSizeBy = L"×";
inline constexpr std::wstring_view kTerminalSizeEnd = L".";
inline constexpr std::wstring_view kTerminalPleaseEnlarge = L"Zvětši ho prosím.";

// The notice's lines for a terminal of columns x rows: the middle one names
// the size the game needs and the size the terminal has.
inline std::array<std::wstring, 3> TerminalSizeNotice(int columns, int rows) {
    auto size = [](int width, int height) {
        return std::to_wstring(width) + std::wstring(kTerminalSizeBy) + std::to_wstring(height);
    };
    return {std::wstring(kTerminalTooSmall),
            std::wstring(kTerminalSizeNeeded) + size(kScreenColumns, kScreenRows) +
                std::wstring(kTerminalSizeNow) + size(columns, rows) +
                std::wstring(kTerminalSizeEnd),
            std::wstring(kTerminalPleaseEnlarge)};
}

}  // namespace vartomel::texts

#pragma once
// The single-line command editor of the input line: insertion anywhere,
// Backspace, Delete, Left, Right, Home and End; a tab is typed as a blank;
// Enter returns the line, Escape an empty one. At most 77 characters.

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/display.hpp"

namespace vartomel {

inline constexpr int kEditLineMaxLength = 77;

// Starts at the cursor with initialText already typed (its first 77
// characters) and echoes in the given colours.
std::string EditLine(Display& display, std::string_view initialText, std::uint8_t foreground,
                     std::uint8_t background);

}  // namespace vartomel

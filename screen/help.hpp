#pragma once
// The help viewer: the help text in a large frame over the middle of the
// main screen until a key is pressed, then the screen as it was.

#include <string>

#include "packing/screen_text_limits.hpp"
#include "screen/display.hpp"

namespace vartomel {

// Where the help frame stands: columns 1-80 of rows 4-43, over the message
// area and the input line; its text rows are 5-42, from column 3 on.
namespace help_layout {
constexpr int kFrameRow = 4, kInnerWidth = 78, kInnerHeight = 38;
constexpr int kFirstRow = 5, kLastRow = 42, kTextColumn = 3;
// Columns 3-79, the frame's interior from the text column on.
constexpr std::size_t kShownWidth = 77;
static_assert(kInnerHeight == static_cast<int>(kHelpLinesShown) && kHelpLineWidth < kShownWidth);
}  // namespace help_layout

// Shows the text file at helpPath (code page 852) line by line in the help
// frame, waits for one key, puts every cell back and redraws the prompt
// panel. The key is left in ExtendedKeyCode for the caller to act on. The
// text is cut to the frame: lines after the 38th are not shown, and each
// line shows its first 77 characters. A missing or unreadable file is a
// RuntimeError.
void ShowHelp(Display& display, const std::string& helpPath);

}  // namespace vartomel

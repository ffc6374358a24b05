#pragma once
// The one fixed screen the game is played on: the exits, CPU and clock panels
// at the top, the message area, the input line, the visible-things and
// inventory panels and the status line. Frames and fixed texts only; the
// panels' contents belong to their own operations.

#include <string_view>

#include "screen/display.hpp"
#include "screen/text_screen.hpp"

namespace vartomel {

// Screen geometry shared with the operations that fill the panels.
namespace layout {
constexpr int kPromptColumn = 19, kPromptRow = 2;  // one-line prompts in the CPU panel
constexpr int kPromptWidth = 49;                   // up to the CPU panel's right edge
constexpr int kInputRow = 43, kInputColumn = 3;
constexpr int kMessageFirstRow = 4, kMessageLastRow = 42;
constexpr int kClockColumn = 71, kClockRow = 2;
}  // namespace layout

void DrawMainScreen(TextScreen& screen);
// A one-line prompt or refusal at column 19 of row 2, in the CPU panel, in
// blinking red on light grey, over the start of its waiting text; reported to
// the transcript observer.
void ShowPrompt(Display& display, std::string_view text);
// The CPU panel with its waiting text and an empty input line; the cursor
// stands after ">>" with the input shape, TextAttribute is 5 on 7.
void DrawPromptPanel(TextScreen& screen);
void DrawVisibleFrame(TextScreen& screen);
void DrawInventoryFrame(TextScreen& screen);

}  // namespace vartomel

#pragma once
// The one fixed screen the game is played on: the exits, CPU and clock panels
// at the top, the message area, the input line, the visible-things and
// inventory panels and the status line. Frames and fixed texts only; the
// panels' contents belong to their own operations.

#include <string_view>

#include "packing/engine_texts_file.hpp"
#include "screen/display.hpp"
#include "screen/text_screen.hpp"

namespace vartomel {

// Screen geometry shared with the operations that fill the panels.
namespace layout {
constexpr int kPromptColumn = 19, kPromptRow = 2;             // one-line prompts in the CPU panel
constexpr int kPromptWidth = static_cast<int>(kCpuLineRoom);  // up to the CPU panel's right edge
constexpr int kInputRow = 43, kInputColumn = 3;
constexpr int kMessageFirstRow = 4, kMessageLastRow = 42;
constexpr int kClockColumn = 71, kClockRow = 2;
}  // namespace layout

void DrawMainScreen(TextScreen& screen, const EngineTexts& texts);
// A one-line prompt or refusal at column 19 of row 2, in the CPU panel, in
// blinking red on light grey, over the start of its waiting text (and blanks
// to the waiting text's end, when the prompt is shorter); reported to the
// transcript observer.
void ShowPrompt(Display& display, std::string_view text);
// The refusal's remark on the CPU panel's top border, right of its title.
void ShowRefusalRemark(Display& display);
// The CPU panel with its waiting text and an empty input line; the cursor
// stands after ">>" with the input shape, TextAttribute is 5 on 7.
void DrawPromptPanel(TextScreen& screen, const EngineTexts& texts);
void DrawVisibleFrame(TextScreen& screen, const EngineTexts& texts);
void DrawInventoryFrame(TextScreen& screen, const EngineTexts& texts);

}  // namespace vartomel

/*
 * Draws the fixed frames and texts of the game screen and the prompts shown in its CPU panel.
 * DrawMainScreen paints everything once, while the panel functions can be called again later to
 * wipe and redraw a single part. ShowPrompt writes over the waiting text, and DrawPromptPanel
 * clears that prompt by drawing the panel anew.
 */
#include "screen/main_screen.hpp"

#include <string>

#include "screen/screen_texts.hpp"
#include "screen/toolkit.hpp"

namespace vartomel {

namespace {

using namespace colour;

// The border adds one cell on each side of the inner size: the top panels cover columns 1-16,
// 17-68 and 69-80, so changing one width means moving its neighbours.
void DrawPanelFrame(TextScreen& screen, int column, int row, int innerWidth, int innerHeight,
                    std::string_view title) {
    DrawFrame(screen, column, row, innerWidth, innerHeight, kBlack, kLightGrey, title, kBlue,
              kLightGrey);
}

void DrawExitsFrame(TextScreen& screen) {
    DrawPanelFrame(screen, 1, 1, 14, 1, texts::kExitsTitle);
}
void DrawCpuFrame(TextScreen& screen) {
    DrawPanelFrame(screen, 17, 1, 50, 1, texts::kCpuTitle);
}
void DrawClockFrame(TextScreen& screen) {
    DrawPanelFrame(screen, 69, 1, 10, 1, texts::kClockTitle);
}

constexpr std::uint8_t kFullBlock = 219;

}  // namespace

void DrawVisibleFrame(TextScreen& screen) {
    DrawPanelFrame(screen, 1, 44, 45, 4, texts::kVisibleTitle);
}

void DrawInventoryFrame(TextScreen& screen) {
    DrawPanelFrame(screen, 48, 44, 31, 4, texts::kInventoryTitle);
}

void DrawMainScreen(TextScreen& screen) {
    SetColours(screen, kBlack, kBlack);
    screen.Clear();
    DrawExitsFrame(screen);
    DrawCpuFrame(screen);
    DrawClockFrame(screen);
    DrawVisibleFrame(screen);
    DrawInventoryFrame(screen);
    WriteAt(screen, texts::kStatusLine, 1, 50, kDarkGrey, kLightGrey);
    // The status line ends at column 79. Writing a character into the last cell with the cursor
    // would scroll the whole screen up, so this cell is set directly.
    PutScreenCell(screen, 80, 50, kFullBlock, 0x07);
    // Comes last because it leaves the cursor, its shape and the colours ready for input.
    DrawPromptPanel(screen);
}

void ShowPrompt(Display& display, std::string_view text) {
    WriteAt(display.screen, text, layout::kPromptColumn, layout::kPromptRow, kBlinkingRed,
            kLightGrey);
    if (display.transcript != nullptr) display.transcript->Prompt(text);
}

void DrawPromptPanel(TextScreen& screen) {
    DrawCpuFrame(screen);
    // 17 characters and 32 blanks reach from column 19 to 67, just inside the right border, and
    // cover a longer prompt left there.
    WriteAt(screen, std::string(texts::kWaiting.view()) + std::string(32, ' '),
            layout::kPromptColumn, layout::kPromptRow, kDarkGrey, kLightGrey);
    WriteAt(screen, ">>" + std::string(78, ' '), 1, layout::kInputRow, kMagenta, kLightGrey);
    // The line above fills all 80 columns, so the cursor has to be brought back behind ">>".
    screen.MoveCursor(layout::kInputColumn, layout::kInputRow);
    SetCursorShape(screen, kInputCursorShape);
}

}  // namespace vartomel

#include "screen/help.hpp"

#include <string_view>

#include "platform/line_reader.hpp"
#include "screen/keyboard.hpp"
#include "screen/main_screen.hpp"
#include "screen/toolkit.hpp"

namespace vartomel {

// The help frame's title stands in its top border between two blanks.
static_assert(EntryOf(EngineText::kHelpTitle).room ==
              static_cast<std::size_t>(help_layout::kInnerWidth - 2));

void ShowHelp(Display& display, const std::string& helpPath) {
    using namespace help_layout;
    TextScreen& screen = display.screen;
    const ScreenSnapshot snapshot = screen.TakeSnapshot();
    DrawFrame(screen, 1, kFrameRow, kInnerWidth, kInnerHeight, colour::kBlack, colour::kLightGrey,
              display.texts[EngineText::kHelpTitle], colour::kBlue, colour::kLightGrey);

    // The lines are written in the frame's colours, black on light grey.
    LineReader help(helpPath);
    help.Open();
    std::string line;
    for (int row = kFirstRow; row <= kLastRow && help.NextLine(line); ++row) {
        screen.MoveCursor(kTextColumn, row);
        const std::string_view shown = std::string_view(line).substr(0, kShownWidth);
        screen.Write(shown);
        if (display.transcript != nullptr) display.transcript->HelpLine(shown);
    }
    help.Close();

    SetCursorShape(screen, kHiddenCursorShape);
    ReadKeyWithClock(display);
    screen.RestoreSnapshot(snapshot);
    DrawPromptPanel(screen, display.texts);
}

}  // namespace vartomel

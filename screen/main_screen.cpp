#include "screen/main_screen.hpp"

#include <string>

#include "screen/toolkit.hpp"

namespace vartomel {

namespace {

using namespace colour;

// The panels: where each frame stands, its inner width and height, and its title.
struct PanelFrame {
    int column, row, innerWidth, innerHeight;
    EngineText title;
};
constexpr PanelFrame kExitsFrame{1, 1, 14, 1, EngineText::kExitsTitle};
constexpr PanelFrame kCpuFrame{17, 1, 50, 1, EngineText::kCpuTitle};
constexpr PanelFrame kClockFrame{69, 1, 10, 1, EngineText::kClockTitle};
constexpr PanelFrame kVisibleFrame{1, 44, 45, 4, EngineText::kVisibleTitle};
constexpr PanelFrame kInventoryFrame{48, 44, 31, 4, EngineText::kInventoryTitle};
// The refusal's remark on the CPU panel's top border.
constexpr int kRemarkColumn = 52;

// The room of a title: its frame's top border, less the blank on each side.
constexpr bool TitleFits(const PanelFrame& frame) {
    return EntryOf(frame.title).room == static_cast<std::size_t>(frame.innerWidth - 2);
}
static_assert(TitleFits(kExitsFrame) && TitleFits(kClockFrame) && TitleFits(kVisibleFrame) &&
              TitleFits(kInventoryFrame));
// The CPU panel's title is centred and ends, with its blanks, left of the remark.
consteval bool CpuTitleEndsLeftOfTheRemark() {
    const int room = static_cast<int>(EntryOf(EngineText::kCpuTitle).room);
    for (int length = 1; length <= room; ++length) {
        const int start = kCpuFrame.column + FrameTitleOffset(kCpuFrame.innerWidth, length);
        if (start + length + 1 >= kRemarkColumn) return false;
    }
    return kCpuFrame.column + FrameTitleOffset(kCpuFrame.innerWidth, room + 1) + room + 2 >=
           kRemarkColumn;
}
static_assert(CpuTitleEndsLeftOfTheRemark());
// The remark ends before the panel's top right corner; the CPU panel's line
// runs from the prompt's column to the panel's right border.
static_assert(kRemarkColumn + static_cast<int>(EntryOf(EngineText::kRefusalRemark).room) ==
              kCpuFrame.column + kCpuFrame.innerWidth + 1);
static_assert(layout::kPromptColumn + static_cast<int>(kCpuLineRoom) ==
              kCpuFrame.column + kCpuFrame.innerWidth + 1);
// The status line leaves the last cell of the screen to the block.
static_assert(EntryOf(EngineText::kStatusLine).room == kScreenRowRoom - 1);

void DrawPanelFrame(TextScreen& screen, const PanelFrame& frame, const EngineTexts& texts) {
    DrawFrame(screen, frame.column, frame.row, frame.innerWidth, frame.innerHeight, kBlack,
              kLightGrey, texts[frame.title], kBlue, kLightGrey);
}

constexpr std::uint8_t kFullBlock = 219;

}  // namespace

void DrawVisibleFrame(TextScreen& screen, const EngineTexts& texts) {
    DrawPanelFrame(screen, kVisibleFrame, texts);
}

void DrawInventoryFrame(TextScreen& screen, const EngineTexts& texts) {
    DrawPanelFrame(screen, kInventoryFrame, texts);
}

void DrawMainScreen(TextScreen& screen, const EngineTexts& texts) {
    SetColours(screen, kBlack, kBlack);
    screen.Clear();
    DrawPanelFrame(screen, kExitsFrame, texts);
    DrawPanelFrame(screen, kCpuFrame, texts);
    DrawPanelFrame(screen, kClockFrame, texts);
    DrawVisibleFrame(screen, texts);
    DrawInventoryFrame(screen, texts);
    WriteAt(screen, texts[EngineText::kStatusLine], 1, 50, kDarkGrey, kLightGrey);
    PutScreenCell(screen, 80, 50, kFullBlock, 0x07);
    DrawPromptPanel(screen, texts);
}

void ShowPrompt(Display& display, std::string_view text) {
    // A prompt covers at least the waiting text it stands over: a world's
    // waiting text fills the line, and a prompt the game puts together (a
    // failed save's reason, the folder a save was moved to) may be shorter.
    // Today's waiting text is shorter than every prompt of today's.
    const std::size_t waiting = display.texts[EngineText::kWaiting].size();
    if (text.size() < waiting) {
        std::string covering(text);
        covering.resize(waiting, ' ');
        WriteAt(display.screen, covering, layout::kPromptColumn, layout::kPromptRow, kBlinkingRed,
                kLightGrey);
    } else {
        WriteAt(display.screen, text, layout::kPromptColumn, layout::kPromptRow, kBlinkingRed,
                kLightGrey);
    }
    if (display.transcript != nullptr) display.transcript->Prompt(text);
}

void ShowRefusalRemark(Display& display) {
    WriteAt(display.screen, display.texts[EngineText::kRefusalRemark], kRemarkColumn, kCpuFrame.row,
            kDarkGrey, kLightGrey);
}

void DrawPromptPanel(TextScreen& screen, const EngineTexts& texts) {
    DrawPanelFrame(screen, kCpuFrame, texts);
    // The waiting text, and blanks over the rest of the line.
    std::string waiting(texts[EngineText::kWaiting]);
    waiting.resize(kCpuLineRoom, ' ');
    WriteAt(screen, waiting, layout::kPromptColumn, layout::kPromptRow, kDarkGrey, kLightGrey);
    WriteAt(screen, ">>" + std::string(78, ' '), 1, layout::kInputRow, kMagenta, kLightGrey);
    screen.MoveCursor(layout::kInputColumn, layout::kInputRow);
    SetCursorShape(screen, kInputCursorShape);
}

}  // namespace vartomel

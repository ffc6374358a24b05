#include "view/message_panel.hpp"

#include <algorithm>
#include <cstring>

#include "screen/main_screen.hpp"
#include "screen/toolkit.hpp"
#include "screen/transcript.hpp"

namespace vartomel {

namespace {

void StorePendingLine(MessagePanel& panel) {
    if (panel.NextMessageLine <= MessagePanel::kMaxLines) {
        panel.MessageLines[panel.NextMessageLine] = panel.PendingLine;
        ++panel.NextMessageLine;
    }
    panel.PendingLine.clear();
}

void ScrollIn(MessagePanel& panel, Display& display, std::string_view line) {
    // The oldest line's string is reused for the new one, so that scrolling
    // allocates nothing once the panel has filled.
    std::rotate(panel.ScrollText.begin() + 1, panel.ScrollText.begin() + 2, panel.ScrollText.end());
    panel.ScrollText[MessagePanel::kPanelLines].assign(line);
    if (display.transcript != nullptr) display.transcript->MessageLine(line);
    TextScreen& screen = display.screen;
    static constexpr std::string_view kBlanks =
        "                                                                                ";
    static_assert(kBlanks.size() == MessagePanel::kLineWidth);
    const auto drawRow = [&](std::size_t i) {
        const std::string_view text =
            std::string_view(panel.ScrollText[i]).substr(0, MessagePanel::kLineWidth);
        WriteAt(screen, text, 1, static_cast<int>(i) + layout::kMessageFirstRow - 1, colour::kWhite,
                colour::kBlack);
        screen.Write(kBlanks.substr(text.size()));
    };
    // While the rows still show what the last scroll drew, moving them up
    // and drawing the new bottom row leaves the same cells, cursor and
    // colours as drawing every row; otherwise (a screen drawn over them)
    // every row is drawn again.
    const std::span<const ScreenCell> rows =
        screen.Rows(layout::kMessageFirstRow, layout::kMessageLastRow);
    static_assert(sizeof(ScreenCell) == 2);
    if (rows.size() == panel.DrawnRows.size() &&
        std::memcmp(rows.data(), panel.DrawnRows.data(), rows.size_bytes()) == 0) {
        screen.MoveRowsUp(layout::kMessageFirstRow, layout::kMessageLastRow);
        drawRow(MessagePanel::kPanelLines);
    } else {
        for (std::size_t i = 1; i <= MessagePanel::kPanelLines; ++i) drawRow(i);
    }
    panel.DrawnRows.resize(rows.size());
    std::memcpy(panel.DrawnRows.data(), rows.data(), rows.size_bytes());
    // The console may move the band as it stands on the terminal and then
    // send only the new bottom line.
    screen.NoteRowsScrolled(layout::kMessageFirstRow, layout::kMessageLastRow);
    // The player sees the text scroll line by line.
    display.Present();
}

}  // namespace

void FillMessageLines(MessagePanel& panel, std::span<const std::uint8_t> text, CutMode mode) {
    for (std::size_t i = 1; i <= 24; ++i) panel.MessageLines[i].clear();
    panel.NextMessageLine = 1;
    panel.PendingLine.clear();

    bool ended = false;
    for (const std::uint8_t c : text) {
        if (c >= 32 && panel.PendingLine.size() < MessagePanel::kLineWidth)
            panel.PendingLine += static_cast<char>(c);
        if (c == 13 || c == 0 ||
            (mode == CutMode::kWrapped && panel.PendingLine.size() == MessagePanel::kLineWidth))
            StorePendingLine(panel);
        if (c == 0) {
            ended = true;
            break;
        }
    }
    // A record without a zero byte ends where the record ends.
    if (!ended) StorePendingLine(panel);

    if (mode == CutMode::kWrapped) {
        while (panel.NextMessageLine > 1 && panel.MessageLines[panel.NextMessageLine - 1].empty())
            --panel.NextMessageLine;
    }
}

void ShowMessageLines(MessagePanel& panel, Display& display) {
    if (panel.sink != nullptr) {
        const std::size_t lines = panel.NextMessageLine > 0 ? panel.NextMessageLine - 1u : 0;
        panel.sink->Message(std::span(panel.MessageLines).subspan(1, lines));
        return;
    }
    for (std::size_t k = 1; k < panel.NextMessageLine; ++k)
        ScrollIn(panel, display, panel.MessageLines[k]);
    static_assert(kSeparatorLine.size() == MessagePanel::kLineWidth);
    static const std::string kEmptyLine(MessagePanel::kLineWidth, ' ');
    ScrollIn(panel, display, kSeparatorLine);
    ScrollIn(panel, display, kEmptyLine);
    DrawPromptPanel(display.screen, display.texts);
}

void ShowSingleLine(MessagePanel& panel, Display& display, std::string_view line) {
    panel.MessageLines[1] = std::string(line.substr(0, MessagePanel::kLineWidth));
    panel.NextMessageLine = 2;
    ShowMessageLines(panel, display);
}

}  // namespace vartomel

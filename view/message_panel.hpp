#pragma once
// The message panel: every text of the game reaches the screen by being cut
// into MessageLines and scrolled into the 39 lines of the message area (rows
// 4-42), each message followed by a separator line and an empty line. The
// panel is a log: what scrolled out of it is gone.
//
// A panel given a sink (a game nobody looks at) hands each message to the
// sink instead: nothing scrolls, nothing is drawn and the transcript observer
// hears nothing of it; everything else a command does is the same.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "screen/display.hpp"
#include "view/message_sink.hpp"

namespace vartomel {

enum class CutMode {
    kPlain,    // lines end only at a carriage return; a longer line loses its end
    kWrapped,  // lines also end after 80 characters; empty lines at the end are dropped
};

struct MessagePanel {
    static constexpr std::size_t kMaxLines = 42;
    static constexpr std::size_t kPanelLines = 39;
    static constexpr std::size_t kLineWidth = 80;

    // Lines 1..42 at indices 1..42.
    std::array<std::string, kMaxLines + 1> MessageLines;
    // The next free line: lines 1..NextMessageLine - 1 are to be shown.
    std::uint8_t NextMessageLine = 1;
    std::string PendingLine;
    // The panel's content, line 1 (row 4) at index 1 to line 39 (row 42).
    std::array<std::string, kPanelLines + 1> ScrollText;
    // The panel's rows as the last scroll drew them, so that the next one can
    // move them up and draw only its new bottom row while the screen still
    // shows them; empty until the first scroll.
    std::vector<ScreenCell> DrawnRows;
    // When set, every message goes here and not to the screen.
    MessageSink* sink = nullptr;
};

// Cuts a text, which ends at its first zero byte or at the end of the span,
// into MessageLines. A text of more than 42 lines keeps its first 42.
void FillMessageLines(MessagePanel& panel, std::span<const std::uint8_t> text, CutMode mode);

// Scrolls lines 1..NextMessageLine - 1 into the panel, then the separator and
// an empty line, showing each step, and redraws the prompt panel; or, with a
// sink, hands those lines to it.
void ShowMessageLines(MessagePanel& panel, Display& display);

// Puts a single line of the caller's own into the panel and shows it.
void ShowSingleLine(MessagePanel& panel, Display& display, std::string_view line);

}  // namespace vartomel

#pragma once
// The game as lines of text on a pipe or a terminal: the front end for a
// screen reader, a pipe or a script. Nothing of the 80x50 screen is sent;
// what the player reads is what LineText says (line_text/line_text.hpp): the
// run's transcript, the line of exits, things in sight and inventory before
// each prompt, and "> ". Where the game waits for any key and the input is
// a terminal, the short prompt "(Enter) " is written there first. A line
// whose first non-blank character is # is a comment and passed over, so a
// walkthrough can be piped in; blanks at the end of a line are dropped.
// When the input is no terminal, the command read is written after the
// prompt, as a terminal echoes it; a kept command always is. (The game
// hides the cursor after a save or a load too, so the wait that follows them
// counts as one for any key, as it does for the headless player.) The end
// of the input, and SIGINT, SIGTERM or SIGHUP end the game as END does;
// where the input ends at the pause before more text (MoreToCome), Enter
// answers it first, so the rest of the text is printed and the game ends at
// its next wait. So does an output that can no longer be written (a full
// disk, a reader gone), which the console keeps for its caller to report
// (OutputError).
//
// An input line is read up to kLongestInputLine bytes: the rest of a
// longer line, up to its newline, is passed over unread into memory, and the
// player is told in a line of its own that it was cut. (The game's command
// line takes far fewer characters anyway.)

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "line_mode/line_signals.hpp"
#include "line_text/line_text.hpp"
#include "platform/console.hpp"

namespace vartomel {

class LineConsole final : public Console {
  public:
    static constexpr std::size_t kLongestInputLine = 4096;

    // Reads from input and writes to output, file descriptors the caller
    // keeps open for the console's life.
    LineConsole(int input, int output);

    // What the game says, which the console prints: the game's transcript
    // observer.
    LineText& Lines() { return lines_; }

    void Present(const ScreenImage& image) override;
    KeyEvent WaitKey(int timeoutMs) override;
    void Finish(const std::vector<std::string>& closingLines) override;

    // The errno of the first write to the output that failed, or 0.
    int OutputError() const { return outputError_; }

  private:
    // The next line that is no comment, without its trailing blanks; nothing
    // at the end of the input or on a request to leave. lineCut_ says
    // whether it was cut.
    std::optional<std::string> NextLine();
    std::optional<std::string> ReadRawLine();
    // Prints what the game has said since the last time.
    void Flush();
    void Write(std::string_view utf8);

    int input_;
    int output_;
    bool inputIsTerminal_;
    LineModeSignals signals_;
    LineText lines_;
    bool cursorVisible_ = false;
    bool inputEnded_ = false;
    bool outputGone_ = false;
    int outputError_ = 0;
    std::string buffered_;
    // The line returned last was longer than kLongestInputLine; the rest of
    // it is still to be passed over.
    bool lineCut_ = false;
    bool skippingRest_ = false;
};

}  // namespace vartomel

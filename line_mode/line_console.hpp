#pragma once
// The game as lines of text: the front end for a screen reader, a pipe or a
// script. Nothing of the 80x50 screen is sent; what the player reads is the
// run's transcript, one UTF-8 line each:
//   - every line that scrolls into the message panel and every prompt of the
//     CPU panel as the headless player writes them ("[CPU] " before a
//     prompt), and the help text when the help is shown, but that each
//     thing is said once: the rule of dashes under a text and the empty line
//     after it are one empty line, and a prompt that begins with the one
//     line of text the command showed (a not-found text, the way that is not
//     there, then "Zmáčkni klávesu.") is left out;
//   - before each command, a line naming the exits, the things in sight and
//     the inventory (what the panels show), then the prompt "> ".
// A line read is typed as the command and ended with Enter; a tab in it is
// the Tab key, which the command line takes as a blank. Where the game
// waits for any key, a line answers it: an empty one (Enter) is used up, a
// command is kept for the next prompt, so piped commands are never lost to a
// pause; when the input is a terminal, the short prompt "(Enter) " is
// written there first. The logo, a picture, is passed over. A line whose first non-blank
// character is # is a comment and passed over, so a walkthrough can be piped
// in; blanks at the end of a line are dropped. When the input is no
// terminal, the command read is written after the prompt, as a terminal
// echoes it; a kept command always is. (The game hides the cursor after a
// save or a load too, so the wait that follows them counts as one for any
// key, as it does for the headless player.) The end of the input, and SIGINT,
// SIGTERM or SIGHUP end the game as END does; where the input ends at the
// pause before more text (MoreToCome), Enter answers it first, so the rest
// of the text is printed and the game ends at its next wait. So does an output that can no
// longer be written (a full disk, a reader gone), which the console keeps
// for its caller to report (OutputError).
//
// An input line is read up to kLongestInputLine bytes: the rest of a
// longer line, up to its newline, is passed over unread into memory, and the
// player is told in a line of its own that it was cut. (The game's command
// line takes far fewer characters anyway.)

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "line_mode/line_signals.hpp"
#include "packing/engine_texts_file.hpp"
#include "platform/console.hpp"
#include "screen/transcript.hpp"
#include "screen/transcript_writer.hpp"
#include "world/world.hpp"

namespace vartomel {

class LineConsole final : public Console, public TranscriptObserver {
  public:
    static constexpr std::size_t kLongestInputLine = 4096;

    // Reads from input and writes to output, file descriptors the caller
    // keeps open for the console's life.
    LineConsole(int input, int output);

    // The world whose exits and items the line before each prompt names, under
    // the titles its texts give the panels.
    void Follow(const World& world, const EngineTexts& texts) {
        world_ = &world;
        texts_ = &texts;
    }

    void Present(const ScreenImage& image) override;
    KeyEvent WaitKey(int timeoutMs) override;
    void Finish(const std::vector<std::string>& closingLines) override;

    // The errno of the first write to the output that failed, or 0.
    int OutputError() const { return outputError_; }

    void MessageLine(std::string_view line) override;
    void Prompt(std::string_view text) override;
    void HelpLine(std::string_view line) override;
    void MoreToCome() override;

  private:
    KeyEvent AnswerAnyKey();
    KeyEvent StartCommand();
    // The next line that is no comment, without its trailing blanks; nothing
    // at the end of the input or on a request to leave. lineCut_ says
    // whether it was cut.
    std::optional<std::string> NextLine();
    std::optional<std::string> ReadRawLine();
    std::string SightLine() const;
    void ForgetMessage();
    void WriteLine(std::string_view utf8);
    void Write(std::string_view utf8);

    int input_;
    int output_;
    bool inputIsTerminal_;
    LineModeSignals signals_;
    const World* world_ = nullptr;
    const EngineTexts* texts_ = nullptr;
    bool cursorVisible_ = false;
    // Nothing of the game has been said yet: the wait is the logo's.
    bool silentSoFar_ = true;
    bool inputEnded_ = false;
    bool outputGone_ = false;
    int outputError_ = 0;
    std::string buffered_;
    // The line returned last was longer than kLongestInputLine; the rest of
    // it is still to be passed over.
    bool lineCut_ = false;
    bool skippingRest_ = false;
    // A command read while the game waited for any key, for the next prompt.
    std::optional<std::string> heldCommand_;
    bool heldCommandCut_ = false;
    std::deque<KeyPress> pending_;
    // The last line of text the message panel showed since the last
    // command prompt or CPU prompt (code page 852, without trailing blanks),
    // and how many lines of text it showed: a prompt that begins with the
    // only one, up to a blank, is not printed.
    std::string lastMessage_;
    int messageLines_ = 0;
    // The game has said that the wait for a key coming next is a pause
    // before more text.
    bool moreToCome_ = false;
    // Every line printed goes through it, so it is the headless player's
    // transcript, but for the rules under the texts, which it writes as
    // empty lines.
    TranscriptWriter transcript_{TranscriptWriter::Separators::kEmptyLine};
};

}  // namespace vartomel

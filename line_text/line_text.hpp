#pragma once
// The game as lines of text, as the line mode says it (vartomel --plain) and
// the web page's line view and screen-reader region show it: the rules of
// what is said and of how a typed line answers the game's waits, apart from
// where the lines are read and written (a pipe, a terminal, a page).
//
// What is said, one UTF-8 line each:
//   - every line that scrolls into the message panel and every prompt of the
//     CPU panel as the headless player writes them ("[CPU] " before a
//     prompt), and the help text when the help is shown, but that each
//     thing is said once: the rule of dashes under a text and the empty line
//     after it are one empty line, and a prompt that begins with the one
//     line of text the command showed (a not-found text, the way that is not
//     there, then "Zmáčkni klávesu.") is left out;
//   - at each command prompt, once, a line naming the exits, the things in
//     sight and the inventory (what the panels show), then the prompt "> ",
//     and after it the line typed (where no terminal has echoed it).
// A line typed at the command prompt is typed as the command and ended with
// Enter; a tab in it is the Tab key, which the command line takes as a
// blank. Where the game waits for any key, a line answers it: an empty one
// (Enter) is used up, a command is kept for the next prompt, so a command
// typed ahead is never lost to a pause. The logo, a picture, is passed over:
// its wait is answered at once. At the end of the input, the pause before
// more text (MoreToCome) is answered with Enter, so the rest is said first;
// any other wait ends the game.
//
// Each piece of text says what it is (Said), so that a page can show the
// story apart from the panels' line and the commands.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "packing/engine_texts_file.hpp"
#include "platform/console.hpp"
#include "screen/transcript.hpp"
#include "screen/transcript_writer.hpp"
#include "world/world.hpp"

namespace vartomel {

// What a piece of the text is.
enum class Said : std::uint8_t {
    kStory,    // a line of the message panel, the help, the closing lines
    kPrompt,   // a prompt of the CPU panel ("[CPU] ...")
    kSight,    // the line of exits, things in sight and inventory
    kCommand,  // the prompt "> ", the line typed after it, a note on it
};

struct SaidText {
    Said said;
    std::string text;  // UTF-8; ends with a newline but for the prompt "> "

    friend bool operator==(const SaidText&, const SaidText&) = default;
};

// What the panels show before a command: the exits open, the things in
// sight the panel lists and the things carried, UTF-8.
struct Sight {
    std::string exits;  // the open exits' letters, a blank between them
    std::vector<std::string> visible;
    std::vector<std::string> carried;
};

class LineText final : public TranscriptObserver {
  public:
    // Said after a command whose line the reader cut.
    static constexpr std::string_view kLineCut =
        "Řádek byl delší než 4096 bajtů: jeho zbytek byl vynechán.";

    // The world whose exits and items the line before each prompt names,
    // under the titles its texts give the panels.
    void Follow(const World& world, const EngineTexts& texts) {
        world_ = &world;
        texts_ = &texts;
    }

    // The key a wait gets without a new line: the next key of the line typed
    // last; at the command prompt, the first of a command kept from a wait
    // for any key; and, with answerAnyKey, Enter at the logo's wait and at a
    // wait for any key while a command is kept.
    std::optional<KeyPress> KeyWithoutLine(bool cursorVisible, bool answerAnyKey = true);
    // The game waits at the command prompt for a line: the sight line and
    // "> " are said, once a prompt however often the wait is asked again.
    void OpenPrompt();
    // A line read answers the wait, the command prompt (cursorVisible) or a
    // wait for any key; echo says the line again after the prompt (no
    // terminal has shown it), cut that the reader cut it. Returns the key
    // the wait gets.
    KeyPress Answer(std::string line, bool cut, bool cursorVisible, bool echo);
    // The input has ended at a wait: Enter for the pause before more text,
    // or nothing, and the game ends.
    std::optional<KeyPress> AtEndOfInput(bool cursorVisible);
    // The command prompt was answered by keys of the game's own screen (the
    // page's screen view): the prompt's line is ended.
    void AnsweredOnScreen();

    // What was said since the last call, in order.
    std::vector<SaidText> Take() { return std::move(said_); }
    // The panels' content now, and its line (empty before Follow).
    Sight SightNow() const;
    std::string ExitsLine(const Sight& sight) const;
    std::string SightLine(const Sight& sight) const;
    // The title the world's texts give a panel (code page 852; empty before
    // Follow).
    std::string_view Title(EngineText panel) const {
        return texts_ == nullptr ? std::string_view() : (*texts_)[panel];
    }

    void MessageLine(std::string_view line) override;
    void Prompt(std::string_view text) override;
    void HelpLine(std::string_view line) override;
    void MoreToCome() override;
    // The closing lines of the game.
    void ClosingLines(const std::vector<std::string>& lines);

  private:
    void Say(Said said, std::string text);
    void ForgetMessage();
    KeyPress TypeLine(const std::string& line, bool cut, bool echo);

    const World* world_ = nullptr;
    const EngineTexts* texts_ = nullptr;
    std::vector<SaidText> said_;
    // The sight line and "> " have been said and the prompt not yet answered.
    bool promptOpen_ = false;
    // Nothing of the game has been said yet: the wait is the logo's.
    bool silentSoFar_ = true;
    // A command read while the game waited for any key, for the next prompt.
    std::optional<std::string> heldCommand_;
    bool heldCommandCut_ = false;
    std::deque<KeyPress> pending_;
    // The last line of text the message panel showed since the last
    // command prompt or CPU prompt (code page 852, without trailing blanks),
    // and how many lines of text it showed: a prompt that begins with the
    // only one, up to a blank, is not said.
    std::string lastMessage_;
    int messageLines_ = 0;
    // The game has said that the wait for a key coming next is a pause
    // before more text.
    bool moreToCome_ = false;
    // Every line of the game goes through it, so it is the headless player's
    // transcript, but for the rules under the texts, which it writes as
    // empty lines.
    TranscriptWriter transcript_{TranscriptWriter::Separators::kEmptyLine};
};

}  // namespace vartomel

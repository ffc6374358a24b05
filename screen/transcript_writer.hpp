#pragma once
// The plain transcript of a run, as the headless player prints it and the web
// build's tests compare it: UTF-8, one entry a line, trailing blanks dropped.
//   > LINE        a line the player starts to type
//   TEXT          a line that scrolls into the message panel (or another
//                 line of text the game shows: help, closing lines)
//   [CPU] TEXT    a one-line prompt or refusal of the CPU panel
// and, as the tests compare a run (player/transcript_check.hpp), a last line
//   (the ending)  the hero walked out of the world
//   (ERROR)       the runtime error that ended the run
// The line mode prints the same transcript as the game goes, so it writes
// every entry through this class too, with one difference a screen reader
// asks for (Separators::kEmptyLine): the rule under each text, which it
// would read dash by dash, and the empty line after it are one empty line.

#include <string>
#include <string_view>
#include <utility>

#include "platform/cp852.hpp"
#include "screen/transcript.hpp"

namespace vartomel {

class TranscriptWriter final : public TranscriptObserver {
  public:
    // What starts the line of a command, before the line as typed.
    static constexpr std::string_view kCommandMark = "> ";
    static constexpr std::string_view kPromptMark = "[CPU] ";

    // How the rule under each text (kSeparatorLine) is written.
    enum class Separators {
        kRules,      // as the panel draws it, then the empty line after it
        kEmptyLine,  // one empty line for the rule and the empty line after it
    };

    explicit TranscriptWriter(Separators separators = Separators::kRules)
        : separators_(separators) {}

    void Command(const std::string& line) {
        afterRule_ = false;
        text_ += kCommandMark;
        text_ += line + '\n';
    }
    void MessageLine(std::string_view line) override {
        if (separators_ == Separators::kEmptyLine) {
            const bool emptyAfterRule =
                std::exchange(afterRule_, false) && line.find_first_not_of(' ') == line.npos;
            if (emptyAfterRule) return;
            if (line == kSeparatorLine) {
                afterRule_ = true;
                text_ += '\n';
                return;
            }
        }
        TextLine(line);
    }
    void Prompt(std::string_view text) override {
        afterRule_ = false;
        text_ += kPromptMark;
        text_ += WithoutTrailingBlanks(Cp852ToUtf8(text)) + '\n';
    }
    // A line of code page 852 text as the game shows it.
    void TextLine(std::string_view line) {
        afterRule_ = false;
        text_ += WithoutTrailingBlanks(Cp852ToUtf8(line)) + '\n';
    }
    void Ending() { text_ += "(the ending)\n"; }
    void Stopped(std::string_view error) { text_ += "(" + std::string(error) + ")\n"; }
    std::string Take() { return std::move(text_); }

  private:
    static std::string WithoutTrailingBlanks(std::string text) {
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    Separators separators_;
    // The last line was a rule written as an empty line.
    bool afterRule_ = false;
    std::string text_;
};

}  // namespace vartomel

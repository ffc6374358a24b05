#pragma once
// The plain transcript of a run, as the headless player prints it and the web
// build's tests compare it: UTF-8, one entry a line, trailing blanks dropped.
//   > LINE        a line the player starts to type
//   TEXT          a line that scrolls into the message panel
//   [CPU] TEXT    a one-line prompt or refusal of the CPU panel
// and, as the tests compare a run (player/transcript_check.hpp), a last line
//   (the ending)  the hero walked out of the world
//   (ERROR)       the runtime error that ended the run

#include <string>
#include <string_view>
#include <utility>

#include "platform/cp852.hpp"
#include "screen/transcript.hpp"

namespace vartomel {

class TranscriptWriter final : public TranscriptObserver {
  public:
    void Command(const std::string& line) { text_ += "> " + line + '\n'; }
    void MessageLine(std::string_view line) override {
        text_ += WithoutTrailingBlanks(Cp852ToUtf8(line)) + '\n';
    }
    void Prompt(std::string_view text) override {
        text_ += "[CPU] " + WithoutTrailingBlanks(Cp852ToUtf8(text)) + '\n';
    }
    void Ending() { text_ += "(the ending)\n"; }
    void Stopped(std::string_view error) { text_ += "(" + std::string(error) + ")\n"; }
    std::string Take() { return std::move(text_); }

  private:
    static std::string WithoutTrailingBlanks(std::string text) {
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    std::string text_;
};

}  // namespace vartomel

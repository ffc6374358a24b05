#pragma once
// The plain transcript of a run, as the headless player prints it and the web
// build's tests compare it: UTF-8, one entry a line, trailing blanks dropped.
//   > LINE        a line the player starts to type
//   TEXT          a line that scrolls into the message panel
//   [CPU] TEXT    a one-line prompt or refusal of the CPU panel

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
    std::string Take() { return std::move(text_); }

  private:
    static std::string WithoutTrailingBlanks(std::string text) {
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    std::string text_;
};

}  // namespace vartomel

#pragma once
// A transcript observer that keeps what it is told, one entry a line:
// "message: <line>" or "prompt: <text>", both in code page 852, and "more to
// come" where the game says that its next wait is a pause before more text.

#include <string>
#include <string_view>
#include <vector>

#include "screen/transcript.hpp"

namespace vartomel::testing {

struct RecordingTranscript final : TranscriptObserver {
    void MessageLine(std::string_view line) override {
        entries.push_back("message: " + std::string(line));
    }
    void Prompt(std::string_view text) override {
        entries.push_back("prompt: " + std::string(text));
    }
    void MoreToCome() override { entries.push_back("more to come"); }

    std::vector<std::string> entries;
};

}  // namespace vartomel::testing

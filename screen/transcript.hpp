#pragma once
// A run's messages as text, for whoever follows the game without looking at
// the screen: tests, and a player that runs the game headless and prints what
// it says. The message panel reports every line it scrolls in, and the CPU
// panel every one-line prompt or refusal. The terminal game has no observer.

#include <string_view>

namespace vartomel {

// The rule the message panel draws under every text, across its 80 columns;
// an empty line follows it.
inline constexpr std::string_view kSeparatorLine =
    "--------------------------------------------------------------------------------";
static_assert(kSeparatorLine.size() == 80);

class TranscriptObserver {
  public:
    virtual ~TranscriptObserver() = default;
    // A line as it scrolls into the message panel, separators and empty
    // lines included: code page 852, at most 80 characters, no trailing blanks
    // added.
    virtual void MessageLine(std::string_view line) = 0;
    // A prompt or refusal as it is written into the CPU panel, code page 852.
    virtual void Prompt(std::string_view text) = 0;
    // A line of the help text as the help frame shows it, code page 852, for
    // an observer that shows the help itself; the transcript leaves it out.
    virtual void HelpLine(std::string_view) {}
    // The game is about to wait for a key before it shows the rest of what
    // a command brought (the pause prompt follows): an observer that answers
    // the waits itself lets the rest be shown even when it has no more keys.
    virtual void MoreToCome() {}
};

}  // namespace vartomel

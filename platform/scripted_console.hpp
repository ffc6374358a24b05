#pragma once
// The console for tests and headless runs: keys come from a script, time from
// a fake clock, and the cells stay in memory. When the script runs out the
// player is taken to have asked to leave, so a run can never hang.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.hpp"
#include "platform/console.hpp"

namespace vartomel {

class ScriptedConsole final : public Console {
  public:
    explicit ScriptedConsole(FakeTimeSource& time) : time_(time) {}

    // Script building. Type sends each code page 852 byte as a key ('\r' is Enter).
    ScriptedConsole& Type(std::string_view text);
    ScriptedConsole& Key(std::uint8_t character);
    ScriptedConsole& Extended(std::uint8_t scanCode);
    // Lets the fake clock run for a while before the next key.
    ScriptedConsole& Wait(std::int64_t hundredths);
    // Asks to leave, as Ctrl-C does.
    ScriptedConsole& Quit();

    void Present(const ScreenImage& image) override;
    KeyEvent WaitKey(int timeoutMs) override;
    void Finish(const std::vector<std::string>& closingLines) override;

    const ScreenCells& PresentedCells() const { return presented_; }
    int PresentCount() const { return presents_; }
    // The scroll hint of every Present that carried one, in order.
    const std::vector<RowScroll>& Scrolls() const { return scrolls_; }
    std::size_t StepsLeft() const { return script_.size(); }
    bool Finished() const { return finished_; }
    const std::vector<std::string>& ClosingLines() const { return closingLines_; }

  private:
    struct Step {
        enum class Kind { kKey, kWait, kQuit } kind;
        KeyPress key;
        std::int64_t hundredths = 0;
    };

    FakeTimeSource& time_;
    std::deque<Step> script_;
    ScreenCells presented_{};
    int presents_ = 0;
    std::vector<RowScroll> scrolls_;
    bool finished_ = false;
    std::vector<std::string> closingLines_;
};

}  // namespace vartomel

/*
 * Builder calls append steps to a queue and WaitKey serves them from the front, one event per
 * call. Key steps are handed over at once whatever the timeout, so this console advances the fake
 * clock only while serving a wait. Present and Finish just record what they are given.
 */
#include "platform/scripted_console.hpp"

#include <algorithm>

namespace vartomel {

ScriptedConsole& ScriptedConsole::Type(std::string_view text) {
    for (const char c : text) Key(static_cast<std::uint8_t>(c));
    return *this;
}

ScriptedConsole& ScriptedConsole::Key(std::uint8_t character) {
    script_.push_back({Step::Kind::kKey, KeyPress{character, 0}});
    return *this;
}

ScriptedConsole& ScriptedConsole::Extended(std::uint8_t scanCode) {
    script_.push_back({Step::Kind::kKey, KeyPress{0, scanCode}});
    return *this;
}

ScriptedConsole& ScriptedConsole::Wait(std::int64_t hundredths) {
    // A zero or negative wait adds no step, so a queued wait yields at least one timeout.
    if (hundredths > 0) script_.push_back({Step::Kind::kWait, {}, hundredths});
    return *this;
}

ScriptedConsole& ScriptedConsole::Quit() {
    script_.push_back({Step::Kind::kQuit, {}});
    return *this;
}

void ScriptedConsole::Present(const ScreenImage& image) {
    presented_ = image.cells;
    ++presents_;
    if (image.scroll.lines > 0) scrolls_.push_back(image.scroll);
}

KeyEvent ScriptedConsole::WaitKey(int timeoutMs) {
    if (script_.empty()) return {KeyEvent::Kind::kQuit, {}};
    Step& step = script_.front();
    switch (step.kind) {
        case Step::Kind::kKey: {
            const KeyPress key = step.key;
            script_.pop_front();
            return {KeyEvent::Kind::kKey, key};
        }
        case Step::Kind::kWait: {
            // Rounded up to hundredths and never below 1, so even a zero or negative timeout uses
            // up the wait: 25 ms gives (25 + 9) / 10 = 3, and a wait of 5 takes two calls, 3 then
            // 2.
            const std::int64_t timeout = std::max<std::int64_t>(1, (timeoutMs + 9) / 10);
            const std::int64_t slice = std::min(step.hundredths, timeout);
            time_.Advance(slice);
            step.hundredths -= slice;
            if (step.hundredths <= 0) script_.pop_front();
            return {KeyEvent::Kind::kTimeout, {}};
        }
        // The step stays queued, so later calls report quit too.
        case Step::Kind::kQuit:
            return {KeyEvent::Kind::kQuit, {}};
    }
    return {KeyEvent::Kind::kQuit, {}};
}

void ScriptedConsole::Finish(const std::vector<std::string>& closingLines) {
    finished_ = true;
    closingLines_ = closingLines;
}

}  // namespace vartomel

/*
 * Waits for keys while keeping the screen and the game clock current. Each turn of the wait
 * redraws the clock if its second changed, presents the screen model, then sleeps until a key or
 * the next whole second. Drawing done by callers therefore becomes visible at their next key wait.
 */
#include "screen/keyboard.hpp"

namespace vartomel {

TimeOfDay ElapsedGameTime(std::uint16_t startHour, std::uint16_t startMinute, TimeOfDay now) {
    const std::int64_t start = (startHour * 60LL + startMinute) * 60 * 100;
    // Past midnight the difference is negative: a start at 23:50 and a time of 00:10 give -23:40,
    // which has to wrap to 0:20, so FromHundredths must accept negative values.
    TimeOfDay elapsed = FromHundredths(ToHundredths(now) - start);
    elapsed.hundredths = 0;
    return elapsed;
}

void ShowClock(Display& display) {
    const ClockState& clock = display.clockState;
    const TimeOfDay elapsed =
        ElapsedGameTime(clock.ClockStart.hour, clock.ClockStart.minute, display.clock.Now());
    const std::uint8_t fields[3] = {elapsed.hour, elapsed.minute, elapsed.second};
    std::uint8_t digits[8];
    for (int i = 0; i < 3; ++i) {
        digits[i * 3] = static_cast<std::uint8_t>('0' + fields[i] / 10);
        digits[i * 3 + 1] = static_cast<std::uint8_t>('0' + fields[i] % 10);
        if (i < 2) digits[i * 3 + 2] = ':';
    }
    // Two bytes make a cell: offset 300 is cell 150, which is column 150 % 80 + 1 = 71 of row 150
    // / 80 + 1 = 2.
    const int firstCell = clock.ClockPosition / 2;
    for (int i = 0; i < 8; ++i) {
        const int cell = firstCell + i;
        // PutCell without an attribute keeps the panel's colours and does not move the cursor,
        // which may stand in the input line.
        display.screen.PutCell(cell % kScreenColumns + 1, cell / kScreenColumns + 1, digits[i]);
    }
    // The seconds' last digit changes every second.
    const int last = firstCell + 7;
    display.screen.NoteTickingCell(last % kScreenColumns + 1, last / kScreenColumns + 1);
}

std::uint8_t ReadKeyWithClock(Display& display) {
    // Forces a drawing on the first turn, even when the current second is 0 like shownSecond.
    bool haveSecond = false;
    std::uint8_t shownSecond = 0;
    for (;;) {
        const TimeOfDay now = display.clock.Now();
        if (display.clockState.ClockEnabled && (!haveSecond || now.second != shownSecond)) {
            ShowClock(display);
            shownSecond = now.second;
            haveSecond = true;
        }
        display.Present();
        // Wake at the next whole second, when the clock needs redrawing.
        const int untilNextSecond = (100 - now.hundredths) * 10;
        const KeyEvent event = display.console.WaitKey(untilNextSecond);
        if (event.kind == KeyEvent::Kind::kQuit) throw QuitRequested{};
        if (event.kind == KeyEvent::Kind::kKey) {
            // Written for every key, so an ordinary key clears the scan code of an earlier one.
            display.keys.ExtendedKeyCode = event.key.character == 0 ? event.key.scanCode : 0;
            return event.key.character;
        }
    }
}

}  // namespace vartomel

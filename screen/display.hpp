#pragma once
// Everything that reading keys and drawing needs together: the screen model,
// the console that shows it, the game clock, the keyboard and clock state
// that every key wait reads and writes, the transcript observer, and the
// engine's texts the world shows.

#include <cstdint>

#include "packing/engine_texts_file.hpp"
#include "platform/clock.hpp"
#include "platform/console.hpp"
#include "screen/text_screen.hpp"
#include "screen/transcript.hpp"

namespace vartomel {

struct ClockState {
    // The clock is drawn while keys are awaited only once a game has started.
    bool ClockEnabled = false;
    // The time of day the current game started, with zero seconds.
    struct {
        std::uint16_t hour = 0;
        std::uint16_t minute = 0;
    } ClockStart;
    // Where the clock's first digit goes: a byte offset into a screen of
    // two-byte cells, 80 to a row.
    std::uint16_t ClockPosition = 0;
};

struct KeyboardState {
    // Scan code of the last key read when it had no character; 0 otherwise.
    std::uint8_t ExtendedKeyCode = 0;
    // The last key read by the main loop or the editor; 0 for an extended key.
    std::uint8_t LastKey = 0;
};

struct Display {
    Display(Console& console_, GameClock& clock_) : console(console_), clock(clock_) {}

    // Shows the screen model as it is now, with the rows it scrolled since
    // the last time.
    void Present() {
        console.Present(screen.Image());
        screen.ForgetScrolledRows();
    }

    TextScreen screen;
    Console& console;
    GameClock& clock;
    ClockState clockState;
    KeyboardState keys;
    // Told of every message line and prompt when set; nothing observes in
    // the terminal game.
    TranscriptObserver* transcript = nullptr;
    // The engine's texts as this world shows them, read at the start.
    EngineTexts texts;
};

}  // namespace vartomel

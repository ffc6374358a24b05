#pragma once
// The console the game draws on and reads keys from. Two back ends implement
// it: the terminal (terminfo) and a scripted one for tests and headless runs.
// The game keeps the screen model itself and hands it over whenever it wants
// the player to see it: when it waits for a key, and once per line while the
// message panel scrolls.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen_cells.hpp"

namespace vartomel {

// A key as the PC keyboard delivers it: a character, or character 0 and the
// scan code of a key that has none (arrows, function keys, Home, End, ...).
struct KeyPress {
    std::uint8_t character = 0;
    std::uint8_t scanCode = 0;

    friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// Scan codes of the keys the program knows.
namespace scan {
constexpr std::uint8_t kF1 = 0x3B, kF2 = 0x3C, kF3 = 0x3D, kF4 = 0x3E, kF5 = 0x3F, kF6 = 0x40,
                       kF7 = 0x41, kF8 = 0x42, kF9 = 0x43, kF10 = 0x44;
constexpr std::uint8_t kHome = 0x47, kUp = 0x48, kPageUp = 0x49, kLeft = 0x4B, kRight = 0x4D,
                       kEnd = 0x4F, kDown = 0x50, kPageDown = 0x51, kInsert = 0x52, kDelete = 0x53;
}  // namespace scan

struct KeyEvent {
    enum class Kind {
        kKey,      // key holds the key pressed
        kTimeout,  // nothing was pressed before the timeout
        kQuit,     // the player asked to leave (Ctrl-C, a hang-up, the end of a script)
    };
    Kind kind = Kind::kTimeout;
    KeyPress key;
};

class Console {
  public:
    virtual ~Console() = default;

    // Shows the screen: the back end sends only what changed since the last
    // call, and flushes.
    virtual void Present(const ScreenImage& image) = 0;

    // Waits at most timeoutMs milliseconds for a key.
    virtual KeyEvent WaitKey(int timeoutMs) = 0;

    // Leaves the game's screen for the normal one (80x25 on the PC) and shows
    // the closing lines there, code page 852 text, one line each.
    virtual void Finish(const std::vector<std::string>& closingLines) = 0;
};

}  // namespace vartomel

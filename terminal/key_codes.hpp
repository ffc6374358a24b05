#pragma once
// The codes of the keys a terminal sends as control sequences, as the key
// decoder reports them to DecodeCursesKey: a character comes with status
// kCharacter, a key with status kKeyCode and one of the codes below. The
// numbers are those curses gives the same keys, so that what a curses reader
// reports decodes alike; nothing here includes curses, so the decoder builds
// where there is none (the browser).

namespace vartomel::keycode {

constexpr int kCharacter = 0;   // the key is a character
constexpr int kKeyCode = 0400;  // the key is one of the codes below

constexpr int kDown = 0402, kUp = 0403, kLeft = 0404, kRight = 0405, kHome = 0406,
              kBackspace = 0407;
constexpr int kF0 = 0410;  // F1 is kF0 + 1, F10 kF0 + 10
constexpr int F(int n) {
    return kF0 + n;
}
constexpr int kDelete = 0512, kInsert = 0513, kPageDown = 0522, kPageUp = 0523, kEnter = 0527;
// The keypad's corners, and Find and Select, which VT220-style descriptions
// call Home and End.
constexpr int kKeypadA1 = 0534, kKeypadA3 = 0535, kKeypadC1 = 0537, kKeypadC3 = 0540;
constexpr int kEnd = 0550, kFind = 0552, kSelect = 0601;

}  // namespace vartomel::keycode

#pragma once
// Turns a key as the key decoder reports it (a character, or a key code
// numbered as curses numbers it) into a key as the PC keyboard delivers it. Kept apart from the
// terminal console, and free of curses state, so the whole table can be checked without a terminal.

#include <cwchar>
#include <optional>
#include <span>

#include "platform/console.hpp"

namespace vartomel {

// status is keycode::kCharacter for a character or keycode::kKeyCode for a key
// code (terminal/key_codes.hpp), as the key decoder reports them, and key the
// character or code. Returns nothing for a key the game has no use
// for (a character without a code page 852 byte, an unknown key code,
// KEY_RESIZE): the caller keeps waiting.
std::optional<KeyPress> DecodeCursesKey(int status, wint_t key);

// The control sequences several terminals send for Home, End, the arrows, the
// page keys, Insert, Delete and F1-F10, with the key code each stands for.
// The terminal's own description often lacks some of them: tmux and the Linux
// console send Home as ESC [1~, rxvt as ESC [7~, xterm as ESC OH or ESC [H.
struct KeySequence {
    const char* sequence;
    int keyCode;
};
std::span<const KeySequence> AlternateKeySequences();

}  // namespace vartomel

#include "web/xterm_js_keys.hpp"

#include "platform/cp852.hpp"
#include "terminal/curses_keys.hpp"
#include "terminal/key_codes.hpp"
#include "web/xterm_js_controls.hpp"

namespace vartomel {

namespace {

constexpr KeyPress kEnter{13, 0};
constexpr KeyPress kBackspace{8, 0};

}  // namespace

std::optional<std::string> XtermJsBytes(KeyPress key) {
    if (key.scanCode != 0) {
        if (key.character != 0) return std::nullopt;
        // The sequence whose key code the decoder makes this key of.
        for (const TerminalControls::Key& entry : XtermJsControls().keys)
            if (DecodeCursesKey(keycode::kKeyCode, static_cast<wint_t>(entry.keyCode)) == key)
                return entry.sequence;
        return std::nullopt;
    }
    if (key == kEnter) return "\r";
    if (key == kBackspace) return "\x7f";
    // DEL is what the emulator sends for Backspace: a character 127 it cannot.
    if (key.character == 0 || key.character == 0x7F) return std::nullopt;
    std::string bytes;
    AppendUtf8(bytes, Cp852ToUnicode(key.character));
    return bytes;
}

}  // namespace vartomel

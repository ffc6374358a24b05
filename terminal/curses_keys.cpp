/*
 * Translates a decoded key into a KeyPress of one of two forms: a character byte with scan code 0,
 * or character 0 with a scan code for a key that types nothing. DecodeCursesKey picks the table by
 * status, because one number can be a character in one reading and a key code in the other. Enter
 * and Backspace exist in both and end as the same press. AlternateKeySequences leads from escape
 * sequences to key codes, which DecodeKeyCode then understands.
 */
#include "terminal/curses_keys.hpp"

#include <array>

#include "platform/cp852.hpp"
#include "terminal/key_codes.hpp"

namespace vartomel {

namespace {

constexpr KeyPress Extended(std::uint8_t scanCode) {
    return KeyPress{0, scanCode};
}

std::optional<KeyPress> DecodeKeyCode(wint_t code) {
    if (code >= static_cast<wint_t>(keycode::F(1)) && code <= static_cast<wint_t>(keycode::F(10))) {
        // This relies on F1 to F10 being consecutive in both numberings: F3 is two past F1, so it
        // becomes kF1 + 2. F11 and above fall outside the range and end at the switch's default.
        return Extended(static_cast<std::uint8_t>(scan::kF1 + (code - keycode::F(1))));
    }
    switch (code) {
        case keycode::kEnter:
            return KeyPress{13, 0};
        case keycode::kBackspace:
            return KeyPress{8, 0};
        // The keypad's corner keys stand where Home, PgUp, End and PgDn
        // are on a PC keypad; Find and Select are what VT220-style
        // descriptions call Home and End.
        case keycode::kHome:
        case keycode::kKeypadA1:
        case keycode::kFind:
            return Extended(scan::kHome);
        case keycode::kEnd:
        case keycode::kKeypadC1:
        case keycode::kSelect:
            return Extended(scan::kEnd);
        case keycode::kPageUp:
        case keycode::kKeypadA3:
            return Extended(scan::kPageUp);
        case keycode::kPageDown:
        case keycode::kKeypadC3:
            return Extended(scan::kPageDown);
        case keycode::kUp:
            return Extended(scan::kUp);
        case keycode::kDown:
            return Extended(scan::kDown);
        case keycode::kLeft:
            return Extended(scan::kLeft);
        case keycode::kRight:
            return Extended(scan::kRight);
        case keycode::kInsert:
            return Extended(scan::kInsert);
        case keycode::kDelete:
            return Extended(scan::kDelete);
        default:
            return std::nullopt;
    }
}

std::optional<KeyPress> DecodeCharacter(wint_t character) {
    switch (character) {
        case 0:
            // Ctrl-Space: a character 0 would read as an extended key.
            return std::nullopt;
        // Enter may arrive as a carriage return or a line feed, depending on the terminal's input
        // mode. Ctrl-M and Ctrl-J are the same characters, so they act as Enter too.
        case '\r':
        case '\n':
            return KeyPress{13, 0};
        // Terminals differ in whether Backspace sends DEL or BS; both become 8, and so does
        // Ctrl-H, which is BS itself.
        case 0x7F:
        case '\b':
            return KeyPress{8, 0};
        default:
            break;
    }
    // Every other control character (Esc, Tab, Ctrl-letters) is its own byte;
    // UnicodeToCp852 passes the ASCII half through unchanged.
    if (character > 0x10FFFF) return std::nullopt;
    // A letter such as A passes as byte 0x41 with scan code 0. A character the code page lacks is
    // dropped rather than replaced by a lookalike.
    const auto byte = UnicodeToCp852(static_cast<char32_t>(character));
    if (!byte) return std::nullopt;
    return KeyPress{*byte, 0};
}

}  // namespace

std::optional<KeyPress> DecodeCursesKey(int status, wint_t key) {
    if (status == keycode::kKeyCode) return DecodeKeyCode(key);
    if (status == keycode::kCharacter) return DecodeCharacter(key);
    // A status that is neither a character nor a key code carries no key, so its value is not
    // looked at.
    return std::nullopt;
}

std::span<const KeySequence> AlternateKeySequences() {
    // The array is static because the returned span only points into it and must outlive the call.
    // Several sequences may share a key code, but each sequence stands for one key. The numbered
    // forms have a gap, with F5 at 15 and F6 at 17, so they are listed rather than computed.
    static constexpr std::array kSequences = {
        KeySequence{"\033[H", keycode::kHome},    KeySequence{"\033[F", keycode::kEnd},
        KeySequence{"\033OH", keycode::kHome},    KeySequence{"\033OF", keycode::kEnd},
        KeySequence{"\033[1~", keycode::kHome},   KeySequence{"\033[4~", keycode::kEnd},
        KeySequence{"\033[7~", keycode::kHome},   KeySequence{"\033[8~", keycode::kEnd},
        KeySequence{"\033[2~", keycode::kInsert}, KeySequence{"\033[3~", keycode::kDelete},
        KeySequence{"\033[5~", keycode::kPageUp}, KeySequence{"\033[6~", keycode::kPageDown},
        KeySequence{"\033OA", keycode::kUp},      KeySequence{"\033OB", keycode::kDown},
        KeySequence{"\033OC", keycode::kRight},   KeySequence{"\033OD", keycode::kLeft},
        KeySequence{"\033[A", keycode::kUp},      KeySequence{"\033[B", keycode::kDown},
        KeySequence{"\033[C", keycode::kRight},   KeySequence{"\033[D", keycode::kLeft},
        KeySequence{"\033OP", keycode::F(1)},     KeySequence{"\033OQ", keycode::F(2)},
        KeySequence{"\033OR", keycode::F(3)},     KeySequence{"\033OS", keycode::F(4)},
        KeySequence{"\033[11~", keycode::F(1)},   KeySequence{"\033[12~", keycode::F(2)},
        KeySequence{"\033[13~", keycode::F(3)},   KeySequence{"\033[14~", keycode::F(4)},
        KeySequence{"\033[[A", keycode::F(1)},    KeySequence{"\033[[B", keycode::F(2)},
        KeySequence{"\033[[C", keycode::F(3)},    KeySequence{"\033[[D", keycode::F(4)},
        KeySequence{"\033[[E", keycode::F(5)},    KeySequence{"\033[15~", keycode::F(5)},
        KeySequence{"\033[17~", keycode::F(6)},   KeySequence{"\033[18~", keycode::F(7)},
        KeySequence{"\033[19~", keycode::F(8)},   KeySequence{"\033[20~", keycode::F(9)},
        KeySequence{"\033[21~", keycode::F(10)},
    };
    return kSequences;
}

}  // namespace vartomel

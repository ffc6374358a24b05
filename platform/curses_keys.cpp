/*
 * Turns what curses reports for a key into the PC form the game reads: a code page 852 character,
 * or character 0 with a scan code. DecodeCursesKey picks the decoder by the status that came with
 * the value, and an empty result means there is no key to pass on. AlternateKeySequences lists
 * escape sequences with the curses key codes they stand for, all of them codes that DecodeKeyCode
 * understands.
 */
#include "platform/curses_keys.hpp"

#define NCURSES_NOMACROS
#include <curses.h>

#include <array>

#include "platform/cp852.hpp"

namespace vartomel {

namespace {

constexpr KeyPress Extended(std::uint8_t scanCode) {
    return KeyPress{0, scanCode};
}

std::optional<KeyPress> DecodeKeyCode(wint_t code) {
    if (code >= static_cast<wint_t>(KEY_F(1)) && code <= static_cast<wint_t>(KEY_F(10))) {
        // Both numberings are consecutive, so the distance from F1 carries over: KEY_F(3) gives
        // 0x3B + 2 = 0x3D, kF3.
        return Extended(static_cast<std::uint8_t>(scan::kF1 + (code - KEY_F(1))));
    }
    switch (code) {
        // Enter and Backspace come out as characters, equal to what DecodeCharacter gives for
        // them, so callers see one key whichever way curses reports it.
        case KEY_ENTER:
            return KeyPress{13, 0};
        case KEY_BACKSPACE:
            return KeyPress{8, 0};
        // The keypad's corner keys stand where Home, PgUp, End and PgDn
        // are on a PC keypad; Find and Select are what VT220-style
        // descriptions call Home and End.
        case KEY_HOME:
        case KEY_A1:
        case KEY_FIND:
            return Extended(scan::kHome);
        case KEY_END:
        case KEY_C1:
        case KEY_SELECT:
            return Extended(scan::kEnd);
        case KEY_PPAGE:
        case KEY_A3:
            return Extended(scan::kPageUp);
        case KEY_NPAGE:
        case KEY_C3:
            return Extended(scan::kPageDown);
        case KEY_UP:
            return Extended(scan::kUp);
        case KEY_DOWN:
            return Extended(scan::kDown);
        case KEY_LEFT:
            return Extended(scan::kLeft);
        case KEY_RIGHT:
            return Extended(scan::kRight);
        case KEY_IC:
            return Extended(scan::kInsert);
        case KEY_DC:
            return Extended(scan::kDelete);
        // Function keys past F10 end here, and so do codes that are no key press, such as
        // KEY_RESIZE.
        default:
            return std::nullopt;
    }
}

std::optional<KeyPress> DecodeCharacter(wint_t character) {
    switch (character) {
        case 0:
            // Ctrl-Space: a character 0 would read as an extended key.
            return std::nullopt;
        // Return arrives as either one, depending on whether the terminal driver translates
        // carriage returns to newlines.
        case '\r':
        case '\n':
            return KeyPress{13, 0};
        // Terminals differ in which of the two their Backspace key sends.
        case 0x7F:
        case '\b':
            return KeyPress{8, 0};
        default:
            break;
    }
    // Every other control character (Esc, Tab, Ctrl-letters) is its own byte;
    // UnicodeToCp852 passes the ASCII half through unchanged.
    if (character > 0x10FFFF) return std::nullopt;
    // Č (U+010C) becomes byte 0xAC; a character outside the code page, such as the euro sign, is
    // dropped.
    const auto byte = UnicodeToCp852(static_cast<char32_t>(character));
    if (!byte) return std::nullopt;
    return KeyPress{*byte, 0};
}

}  // namespace

std::optional<KeyPress> DecodeCursesKey(int status, wint_t key) {
    // The status has to decide, since the two number ranges overlap: 258 is KEY_DOWN as a key code
    // but the letter Ă as a character.
    if (status == KEY_CODE_YES) return DecodeKeyCode(key);
    if (status == OK) return DecodeCharacter(key);
    return std::nullopt;
}

// A key may appear several times because terminals disagree: Home has four forms here. The arrows
// have two, as a terminal sends ESC O in application cursor mode and ESC [ otherwise.
std::span<const KeySequence> AlternateKeySequences() {
    // Static, because the returned span only points at the array and must stay valid after the
    // call.
    static constexpr std::array kSequences = {
        KeySequence{"\033[H", KEY_HOME},    KeySequence{"\033[F", KEY_END},
        KeySequence{"\033OH", KEY_HOME},    KeySequence{"\033OF", KEY_END},
        KeySequence{"\033[1~", KEY_HOME},   KeySequence{"\033[4~", KEY_END},
        KeySequence{"\033[7~", KEY_HOME},   KeySequence{"\033[8~", KEY_END},
        KeySequence{"\033[2~", KEY_IC},     KeySequence{"\033[3~", KEY_DC},
        KeySequence{"\033[5~", KEY_PPAGE},  KeySequence{"\033[6~", KEY_NPAGE},
        KeySequence{"\033OA", KEY_UP},      KeySequence{"\033OB", KEY_DOWN},
        KeySequence{"\033OC", KEY_RIGHT},   KeySequence{"\033OD", KEY_LEFT},
        KeySequence{"\033[A", KEY_UP},      KeySequence{"\033[B", KEY_DOWN},
        KeySequence{"\033[C", KEY_RIGHT},   KeySequence{"\033[D", KEY_LEFT},
        KeySequence{"\033OP", KEY_F(1)},    KeySequence{"\033OQ", KEY_F(2)},
        KeySequence{"\033OR", KEY_F(3)},    KeySequence{"\033OS", KEY_F(4)},
        KeySequence{"\033[11~", KEY_F(1)},  KeySequence{"\033[12~", KEY_F(2)},
        KeySequence{"\033[13~", KEY_F(3)},  KeySequence{"\033[14~", KEY_F(4)},
        KeySequence{"\033[[A", KEY_F(1)},   KeySequence{"\033[[B", KEY_F(2)},
        KeySequence{"\033[[C", KEY_F(3)},   KeySequence{"\033[[D", KEY_F(4)},
        KeySequence{"\033[[E", KEY_F(5)},   KeySequence{"\033[15~", KEY_F(5)},
        KeySequence{"\033[17~", KEY_F(6)},  KeySequence{"\033[18~", KEY_F(7)},
        KeySequence{"\033[19~", KEY_F(8)},  KeySequence{"\033[20~", KEY_F(9)},
        KeySequence{"\033[21~", KEY_F(10)},
    };
    return kSequences;
}

}  // namespace vartomel

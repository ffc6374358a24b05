#pragma once
// How the terminal console shows the PC's colours: the 16-colour palette and
// the attribute byte of each cell, on a terminal with 16 colours, with 8 or
// with none. The mapping needs no terminal and is checked on its own; the
// output layer (terminal_output) draws with it.

#include <cstdint>

namespace vartomel {

// How the PC colours are shown, by what the terminal offers.
enum class ColourMode {
    kNone,     // no colours: reverse video for a coloured background, bold for bright
    kEight,    // 8 colours: bold for the bright foregrounds
    kSixteen,  // 16 colours, one colour pair per foreground and background
};

// The curses colour of a PC palette colour 0-15: the PC counts blue as 1 and
// red as 4, curses the other way round.
short CursesColour(int pcColour);

// How a cell with a PC attribute byte is drawn.
struct CellStyle {
    short pair = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool blank = false;  // the character cannot be told apart from its background

    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};
CellStyle StyleForAttribute(std::uint8_t attribute, ColourMode mode);

// The colour pair each mode sets up for a foreground (0-15) and background
// (0-7), and how many pairs the terminal must have for it.
short ColourPairFor(int foreground, int background, ColourMode mode);
int ColourPairsNeeded(ColourMode mode);

}  // namespace vartomel

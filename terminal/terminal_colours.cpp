#include "terminal/terminal_colours.hpp"

#include <array>
#include <cstddef>

namespace vartomel {

short CursesColour(int pcColour) {
    // The ANSI colour numbers (curses' COLOR_BLACK ... COLOR_WHITE) of the
    // PC's black, blue, green, cyan, red, magenta, brown and grey.
    static constexpr std::array<short, 8> kBase = {0, 4, 2, 6, 1, 5, 3, 7};
    return static_cast<short>(kBase[static_cast<std::size_t>(pcColour & 7)] +
                              ((pcColour & 8) != 0 ? 8 : 0));
}

short ColourPairFor(int foreground, int background, ColourMode mode) {
    background &= 7;
    switch (mode) {
        case ColourMode::kSixteen:
            return static_cast<short>(1 + background * 16 + (foreground & 15));
        case ColourMode::kEight: {
            // Pair 0 is fixed to white on black, and pairs end below 64 on
            // most 8-colour terminals: white on black takes pair 0 and black
            // on black the slot 7 that white on black would have had.
            const int slot = background * 8 + (foreground & 7);
            return static_cast<short>(slot == 7 ? 0 : slot == 0 ? 7 : slot);
        }
        case ColourMode::kNone:
            break;
    }
    return 0;
}

int ColourPairsNeeded(ColourMode mode) {
    switch (mode) {
        case ColourMode::kSixteen:
            return 1 + 8 * 16;
        case ColourMode::kEight:
            return 8 * 8;
        case ColourMode::kNone:
            break;
    }
    return 0;
}

CellStyle StyleForAttribute(std::uint8_t attribute, ColourMode mode) {
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x07;
    CellStyle style;
    style.blink = (attribute & 0x80) != 0;
    style.pair = ColourPairFor(foreground, background, mode);
    switch (mode) {
        case ColourMode::kSixteen:
            break;
        case ColourMode::kEight:
            style.bold = (foreground & 8) != 0;
            break;
        case ColourMode::kNone:
            // Without colours every background but black shows as reverse
            // video, so the panels stand out from the black screen; text in
            // its own background colour (the missing exits) stays invisible.
            style.bold = (foreground & 8) != 0;
            style.reverse = background != 0;
            style.blank = foreground == background;
            break;
    }
    return style;
}

}  // namespace vartomel

#pragma once
// The drawing and text operations every panel, prompt and story screen is
// built from: colours, cursor shape, positioned coloured writes, framed boxes
// with a centred title, direct cell stores, and a few small text helpers.

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/text_screen.hpp"

namespace vartomel {

struct CursorShape {
    std::uint8_t firstLine;
    std::uint8_t lastLine;
};
// A visible cursor while a command is typed.
inline constexpr CursorShape kInputCursorShape{9, 10};
// No cursor: first line below the last.
inline constexpr CursorShape kHiddenCursorShape{10, 0};

// PC palette colours the program uses.
namespace colour {
constexpr std::uint8_t kBlack = 0, kBlue = 1, kRed = 4, kMagenta = 5, kLightGrey = 7, kDarkGrey = 8,
                       kWhite = 15;
// Foreground values of 16 or more blink.
constexpr std::uint8_t kBlinkingRed = 132, kBlinkingWhite = 143;
}  // namespace colour

// The attribute byte for a foreground and background: a foreground of 16 or
// more is (value mod 16) blinking; the background is taken mod 8.
constexpr std::uint8_t ColourAttribute(std::uint8_t foreground, std::uint8_t background) {
    const std::uint8_t blink = foreground >= 16 ? 0x80 : 0x00;
    return static_cast<std::uint8_t>((foreground & 0x0F) | ((background & 0x07) << 4) | blink);
}

void SetCursorShape(TextScreen& screen, CursorShape shape);
void SetColours(TextScreen& screen, std::uint8_t foreground, std::uint8_t background);

std::string LeftPart(std::string_view text, std::uint8_t count);
std::string NumberToText(std::int32_t number);
// The ASCII letters a-z in upper case, and back; every other byte, the Czech
// letters of code page 852 among them, stays as it is.
std::string UpperCaseAscii(std::string_view text);
std::string LowerCaseAscii(std::string_view text);

// Cursor to (column, row), the colours, then a console write: no clipping,
// a text longer than the row goes on at the next one.
void WriteAt(TextScreen& screen, std::string_view text, int column, int row,
             std::uint8_t foreground, std::uint8_t background);

// A double-line box covering columns column..column+innerWidth+1 and rows
// row..row+innerHeight+1 with a blank interior in the frame colours; a title,
// when given, is centred over the top border between two blanks. Afterwards
// TextAttribute holds the frame colours.
void DrawFrame(TextScreen& screen, int column, int row, int innerWidth, int innerHeight,
               std::uint8_t frameForeground, std::uint8_t frameBackground, std::string_view title,
               std::uint8_t titleForeground, std::uint8_t titleBackground);

// Where DrawFrame puts the blank before the title, counted from the frame's column.
constexpr int FrameTitleOffset(int innerWidth, int titleLength) {
    // Half the free width, halves rounded away from zero.
    const int free = innerWidth - titleLength;
    return free >= 0 ? (free + 1) / 2 : -((1 - free) / 2);
}

void PutScreenCell(TextScreen& screen, int column, int row, std::uint8_t character);
void PutScreenCell(TextScreen& screen, int column, int row, std::uint8_t character,
                   std::uint8_t attribute);

}  // namespace vartomel

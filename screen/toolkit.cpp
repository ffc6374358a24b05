#include "screen/toolkit.hpp"

namespace vartomel {

namespace box {
constexpr char kTopLeft = '\xC9', kHorizontal = '\xCD', kTopRight = '\xBB', kVertical = '\xBA',
               kBottomLeft = '\xC8', kBottomRight = '\xBC';
}  // namespace box

void SetCursorShape(TextScreen& screen, CursorShape shape) {
    screen.SetCursorShape(shape.firstLine, shape.lastLine);
}

void SetColours(TextScreen& screen, std::uint8_t foreground, std::uint8_t background) {
    screen.SetTextAttribute(ColourAttribute(foreground, background));
}

// A text shorter than count comes back whole.
std::string LeftPart(std::string_view text, std::uint8_t count) {
    return std::string(text.substr(0, count));
}

std::string NumberToText(std::int32_t number) {
    return std::to_string(number);
}

std::string UpperCaseAscii(std::string_view text) {
    std::string out(text);
    // The range is tested by hand because toupper depends on the locale and must not be given a
    // negative char, which a byte above 127 can be.
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string LowerCaseAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

void WriteAt(TextScreen& screen, std::string_view text, int column, int row,
             std::uint8_t foreground, std::uint8_t background) {
    screen.MoveCursor(column, row);
    SetColours(screen, foreground, background);
    screen.Write(text);
}

void DrawFrame(TextScreen& screen, int column, int row, int innerWidth, int innerHeight,
               std::uint8_t frameForeground, std::uint8_t frameBackground, std::string_view title,
               std::uint8_t titleForeground, std::uint8_t titleBackground) {
    // A negative width counts as 0 here; cast directly it would become a huge string length.
    const std::size_t width = innerWidth > 0 ? static_cast<std::size_t>(innerWidth) : 0;
    const std::string horizontal(width, box::kHorizontal);
    const std::string blanks(width, ' ');

    screen.MoveCursor(column, row);
    SetColours(screen, frameForeground, frameBackground);
    screen.Write(std::string(1, box::kTopLeft) + horizontal + box::kTopRight);

    if (!title.empty()) {
        SetColours(screen, titleForeground, titleBackground);
        // The title overwrites a border that is already drawn, so this must follow the write of
        // the top row.
        screen.MoveCursor(column + FrameTitleOffset(innerWidth, static_cast<int>(title.size())),
                          row);
        screen.Write(" ");
        screen.Write(title);
        screen.Write(" ");
    }

    SetColours(screen, frameForeground, frameBackground);
    const std::string middle = std::string(1, box::kVertical) + blanks + box::kVertical;
    for (int i = 1; i <= innerHeight; ++i) {
        // WriteLine leaves the cursor on a later row at column 1, so each row is positioned anew.
        screen.MoveCursor(column, row + i);
        screen.WriteLine(middle);
    }
    screen.MoveCursor(column, row + innerHeight + 1);
    screen.Write(std::string(1, box::kBottomLeft) + horizontal + box::kBottomRight);
}

void PutScreenCell(TextScreen& screen, int column, int row, std::uint8_t character) {
    screen.PutCell(column, row, character);
}

void PutScreenCell(TextScreen& screen, int column, int row, std::uint8_t character,
                   std::uint8_t attribute) {
    screen.PutCell(column, row, character, attribute);
}

}  // namespace vartomel

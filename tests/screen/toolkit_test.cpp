/*
 * Checks the drawing helpers by reading characters, attributes, cursor and scroll count back from
 * a TextScreen. Columns and rows count from 1, and a line is 80 columns wide. Each test that draws
 * builds its own screen, so none depends on another. Frame borders are compared as CP852 bytes,
 * hence the hex escapes.
 */
#include "screen/toolkit.hpp"

#include <gtest/gtest.h>

#include "platform/cp852.hpp"

namespace vartomel {
namespace {

TEST(Toolkit, ColourEncoding) {
    struct Case {
        std::uint8_t foreground, background, attribute;
    } cases[] = {
        {0, 7, 0x70},  {1, 7, 0x71},   {8, 7, 0x78},  {5, 7, 0x75},   {4, 7, 0x74},
        {7, 7, 0x77},  {132, 7, 0xF4}, {15, 0, 0x0F}, {143, 0, 0x8F}, {0, 0, 0x00},
        {16, 0, 0x80}, {31, 15, 0xFF}, {4, 9, 0x14},  // background taken mod 8
    };
    // One screen serves the whole table, so a row also fails if SetColours keeps bits from the row
    // before. For 132 on 7, 132 = 128 + 4 gives 0x80 | 0x70 | 0x04 = 0xF4.
    TextScreen screen;
    for (const Case& c : cases) {
        SetColours(screen, c.foreground, c.background);
        EXPECT_EQ(screen.TextAttribute(), c.attribute)
            << int{c.foreground} << " on " << int{c.background};
    }
}

TEST(Toolkit, TextHelpers) {
    EXPECT_EQ(LeftPart("abc", 20), "abc");
    EXPECT_EQ(LeftPart("abcdef", 2), "ab");
    EXPECT_EQ(NumberToText(0), "0");
    EXPECT_EQ(NumberToText(-5), "-5");
    EXPECT_EQ(NumberToText(500), "500");
    EXPECT_EQ(NumberToText(-2147483647 - 1), "-2147483648");
}

TEST(Toolkit, WriteAtDoesNotClipAndKeepsItsColours) {
    TextScreen screen;
    // Columns 78 to 80 take "abc", "d" goes on in column 1 of row 6, and the cursor stops one past
    // it.
    WriteAt(screen, "abcd", 78, 5, 4, 7);
    EXPECT_EQ(screen.Text(78, 5, 3), "abc");
    EXPECT_EQ(screen.Text(1, 6, 1), "d");
    EXPECT_EQ(screen.CursorColumn(), 2);
    EXPECT_EQ(screen.CursorRow(), 6);
    EXPECT_EQ(screen.TextAttribute(), 0x74);
}

TEST(DrawFrame, CoversItsBoxWithACentredTitle) {
    TextScreen screen;
    constexpr auto title = Cp852("Můžež jít na");
    // An inside of 14 by 1 makes a box of 16 by 3. The 12-character title leaves one blank on each
    // side, at columns 2 and 15.
    DrawFrame(screen, 1, 1, 14, 1, 0, 7, title, 1, 7);
    EXPECT_EQ(screen.Text(1, 1, 16), "\xC9 " + title.str() + " \xBB");
    EXPECT_EQ(screen.Text(1, 2, 16), "\xBA" + std::string(14, ' ') + "\xBA");
    EXPECT_EQ(screen.Text(1, 3, 16), "\xC8" + std::string(14, '\xCD') + "\xBC");
    EXPECT_EQ(screen.Cell(2, 1).attribute, 0x71);  // the blank before the title
    EXPECT_EQ(screen.Cell(3, 1).attribute, 0x71);
    EXPECT_EQ(screen.Cell(15, 1).attribute, 0x71);
    EXPECT_EQ(screen.Cell(1, 1).attribute, 0x70);
    EXPECT_EQ(screen.Cell(8, 2).attribute, 0x70);
    EXPECT_EQ(screen.Cell(17, 2).character, ' ');  // nothing outside the box
    EXPECT_EQ(screen.TextAttribute(), 0x70);
    EXPECT_EQ(screen.CursorColumn(), 17);
    EXPECT_EQ(screen.CursorRow(), 3);
}

TEST(DrawFrame, TitleOffsetRoundsHalvesUp) {
    // The offset is half the space left over: (50 - 15) / 2 = 17.5 becomes 18.
    struct Case {
        int innerWidth, titleLength, offset;
    } cases[] = {{14, 12, 1}, {50, 15, 18}, {10, 7, 2}, {45, 15, 15}, {31, 8, 12}, {4, 4, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(FrameTitleOffset(c.innerWidth, c.titleLength), c.offset)
            << c.innerWidth << "/" << c.titleLength;
}

TEST(DrawFrame, EmptyTitleLeavesTheBorderWholeAndRedrawClearsTheInside) {
    TextScreen screen;
    DrawFrame(screen, 10, 10, 5, 2, 0, 7, "", 1, 7);
    WriteAt(screen, "xy", 12, 11, 4, 7);
    DrawFrame(screen, 10, 10, 5, 2, 0, 7, "", 1, 7);
    EXPECT_EQ(screen.Text(10, 10, 7), "\xC9\xCD\xCD\xCD\xCD\xCD\xBB");
    EXPECT_EQ(screen.Text(11, 11, 5), "     ");
}

TEST(DrawFrame, AFrameAtTheRightEdgeDoesNotScroll) {
    TextScreen screen;
    // The right border lands in column 48 + 31 + 1 = 80, the last one, and the bottom in row 44 +
    // 4 + 1 = 49.
    DrawFrame(screen, 48, 44, 31, 4, 0, 7, "x", 1, 7);
    EXPECT_EQ(screen.ScrollCount(), 0);
    EXPECT_EQ(screen.Text(80, 48, 1), "\xBA");
    EXPECT_EQ(screen.Text(48, 49, 1), "\xC8");
}

}  // namespace
}  // namespace vartomel

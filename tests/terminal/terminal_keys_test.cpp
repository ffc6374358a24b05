// Key decoding, colour mapping and texts of the terminal console: the parts
// that need no terminal.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "terminal/curses_keys.hpp"
#include "terminal/terminal_colours.hpp"
#include "terminal/terminal_texts.hpp"

#define NCURSES_NOMACROS
#include <curses.h>

namespace vartomel {
namespace {

// One row of the key table: the status and value handed to DecodeCursesKey and the PC key that
// must come back. Status and key belong together, because the same number means a character under
// OK and a curses key code under KEY_CODE_YES.
struct KeyCase {
    // Becomes the last part of the test's name through the lambda at the end of the table, so it
    // must be unique there and hold only characters googletest accepts in a name.
    const char* name;
    int status;
    wint_t key;
    // Empty when the key must be ignored, which is a different result from a KeyPress with both
    // bytes zero.
    std::optional<KeyPress> expected;
};

// A key that has a character carries scan code 0. The byte is in code page 852, so č is expected
// as 0x9F and not as its Unicode value.
constexpr KeyPress Char(std::uint8_t character) {
    return KeyPress{character, 0};
}
// A key without a character is marked by character 0 and told apart by its scan code alone. This
// is why a NUL character must decode to nothing: as a KeyPress it would start with the same 0 as
// these keys.
constexpr KeyPress Ext(std::uint8_t scanCode) {
    return KeyPress{0, scanCode};
}

class DecodeCursesKeyTest : public testing::TestWithParam<KeyCase> {};

// Runs once for each KeyCase. Comparing the whole optional checks both that a key is reported or
// ignored and which bytes it carries.
TEST_P(DecodeCursesKeyTest, GivesThePcKey) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(DecodeCursesKey(c.status, c.key), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DecodeCursesKeyTest,
    testing::Values(
        // Characters: ASCII as itself, the rest as its code page 852 byte.
        KeyCase{"Letter", OK, L'a', Char('a')}, KeyCase{"Capital", OK, L'Z', Char('Z')},
        KeyCase{"Space", OK, L' ', Char(' ')}, KeyCase{"Digit", OK, L'7', Char('7')},
        KeyCase{"SmallCCaron", OK, L'č', Char(0x9F)},
        KeyCase{"CapitalCCaron", OK, L'Č', Char(0xAC)}, KeyCase{"URing", OK, L'ů', Char(0x85)},
        KeyCase{"ZCaron", OK, L'ž', Char(0xA7)}, KeyCase{"AAcute", OK, L'á', Char(0xA0)},
        KeyCase{"BoxCorner", OK, L'╔', Char(0xC9)},
        // Characters whose code point equals a curses key code: the status
        // decides, so ć (U+0107, the value of KEY_BACKSPACE) and ă (U+0103,
        // KEY_UP) stay letters.
        KeyCase{"CAcuteIsNotBackspace", OK, 0x0107, Char(0x86)},
        KeyCase{"ABreveIsNotUp", OK, 0x0103, Char(0xC7)},
        // Control characters.
        KeyCase{"Return", OK, L'\r', Char(13)}, KeyCase{"LineFeed", OK, L'\n', Char(13)},
        KeyCase{"KeypadEnter", KEY_CODE_YES, KEY_ENTER, Char(13)},
        KeyCase{"Delete127", OK, 0x7F, Char(8)}, KeyCase{"CtrlH", OK, L'\b', Char(8)},
        KeyCase{"KeyBackspace", KEY_CODE_YES, KEY_BACKSPACE, Char(8)},
        KeyCase{"Escape", OK, 27, Char(27)}, KeyCase{"Tab", OK, L'\t', Char(9)},
        KeyCase{"CtrlA", OK, 1, Char(1)},
        // Keys without a character.
        KeyCase{"F1", KEY_CODE_YES, KEY_F(1), Ext(scan::kF1)},
        KeyCase{"F2", KEY_CODE_YES, KEY_F(2), Ext(scan::kF2)},
        KeyCase{"F4", KEY_CODE_YES, KEY_F(4), Ext(scan::kF4)},
        KeyCase{"F5", KEY_CODE_YES, KEY_F(5), Ext(scan::kF5)},
        KeyCase{"F10", KEY_CODE_YES, KEY_F(10), Ext(scan::kF10)},
        KeyCase{"Home", KEY_CODE_YES, KEY_HOME, Ext(scan::kHome)},
        KeyCase{"KeypadHome", KEY_CODE_YES, KEY_A1, Ext(scan::kHome)},
        KeyCase{"FindIsHome", KEY_CODE_YES, KEY_FIND, Ext(scan::kHome)},
        KeyCase{"End", KEY_CODE_YES, KEY_END, Ext(scan::kEnd)},
        KeyCase{"KeypadEnd", KEY_CODE_YES, KEY_C1, Ext(scan::kEnd)},
        KeyCase{"SelectIsEnd", KEY_CODE_YES, KEY_SELECT, Ext(scan::kEnd)},
        KeyCase{"PageUp", KEY_CODE_YES, KEY_PPAGE, Ext(scan::kPageUp)},
        KeyCase{"KeypadPageUp", KEY_CODE_YES, KEY_A3, Ext(scan::kPageUp)},
        KeyCase{"PageDown", KEY_CODE_YES, KEY_NPAGE, Ext(scan::kPageDown)},
        KeyCase{"KeypadPageDown", KEY_CODE_YES, KEY_C3, Ext(scan::kPageDown)},
        KeyCase{"Up", KEY_CODE_YES, KEY_UP, Ext(scan::kUp)},
        KeyCase{"Down", KEY_CODE_YES, KEY_DOWN, Ext(scan::kDown)},
        KeyCase{"Left", KEY_CODE_YES, KEY_LEFT, Ext(scan::kLeft)},
        KeyCase{"Right", KEY_CODE_YES, KEY_RIGHT, Ext(scan::kRight)},
        KeyCase{"Insert", KEY_CODE_YES, KEY_IC, Ext(scan::kInsert)},
        KeyCase{"Delete", KEY_CODE_YES, KEY_DC, Ext(scan::kDelete)},
        // Ignored: nothing the game could use.
        KeyCase{"EuroHasNoByte", OK, L'€', std::nullopt},
        KeyCase{"NTildeHasNoByte", OK, L'ñ', std::nullopt},
        KeyCase{"C1Control", OK, 0x85, std::nullopt},
        KeyCase{"NulWouldLookExtended", OK, 0, std::nullopt},
        KeyCase{"Resize", KEY_CODE_YES, KEY_RESIZE, std::nullopt},
        KeyCase{"F11", KEY_CODE_YES, KEY_F(11), std::nullopt},
        KeyCase{"Mouse", KEY_CODE_YES, KEY_MOUSE, std::nullopt},
        KeyCase{"KeypadCentre", KEY_CODE_YES, KEY_B2, std::nullopt},
        KeyCase{"Error", ERR, L'a', std::nullopt}),
    [](const testing::TestParamInfo<KeyCase>& test) { return std::string(test.param.name); });

// Each sequence goes through the same decoder as an ordinary curses key, so a key code added to
// the list without a matching case in DecodeCursesKey fails here.
TEST(AlternateKeySequences, AreDistinctEscapeSequencesOfKeysTheGameReads) {
    std::set<std::string> seen;
    for (const KeySequence& key : AlternateKeySequences()) {
        const std::string sequence = key.sequence;
        // The leading escape character is left out of the trace, as printing it raw could upset
        // the terminal that shows the failure.
        SCOPED_TRACE(sequence.substr(1));
        // An assertion that ends the test, so that the index below is in range. Three characters
        // is the length of a sequence such as escape, bracket, letter; escape with a single letter
        // is refused.
        ASSERT_GE(sequence.size(), 3u);
        EXPECT_EQ(sequence[0], '\033');
        // insert reports false in second when the sequence is already in the set, even if the two
        // entries name different keys.
        EXPECT_TRUE(seen.insert(sequence).second) << "defined twice";
        const auto press = DecodeCursesKey(KEY_CODE_YES, static_cast<wint_t>(key.keyCode));
        ASSERT_TRUE(press.has_value());
        // Only keys with a scan code may be listed: a sequence that decoded to Enter, for example,
        // would give character 13 and fail.
        EXPECT_EQ(press->character, 0);
    }
}

TEST(CursesColour, SwapsRedAndBlueAndKeepsBrightness) {
    // Indexed by PC colour, where blue is 1 and red 4, while curses has red as 1 and blue as 4. PC
    // colour 12, bright red, is thus expected as 8 + COLOR_RED = 9; the 8 for brightness stays in
    // place.
    const short expected[16] = {
        COLOR_BLACK,     COLOR_BLUE,        COLOR_GREEN,      COLOR_CYAN,
        COLOR_RED,       COLOR_MAGENTA,     COLOR_YELLOW,     COLOR_WHITE,
        8 + COLOR_BLACK, 8 + COLOR_BLUE,    8 + COLOR_GREEN,  8 + COLOR_CYAN,
        8 + COLOR_RED,   8 + COLOR_MAGENTA, 8 + COLOR_YELLOW, 8 + COLOR_WHITE};
    for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(CursesColour(pc), expected[pc]) << "PC colour " << pc;
}

// Every combination the mode can show gets its own pair, all of them below
// the number of pairs the mode asks the terminal for.
TEST(ColourPairFor, GivesDistinctPairsWithinTheTerminalsRange) {
    struct Mode {
        ColourMode mode;
        int foregrounds;
    };
    // ColourMode::kNone is left out because its styles all use pair 0, as the cases further down
    // show, so its pairs cannot be distinct.
    for (const Mode m : {Mode{ColourMode::kSixteen, 16}, Mode{ColourMode::kEight, 8}}) {
        // Starts empty for each mode, since two modes may use the same numbers for different
        // colours.
        std::set<short> pairs;
        // Eight backgrounds are enough even with sixteen colours: the top bit of a PC attribute
        // means blinking here, not a bright background.
        for (int background = 0; background < 8; ++background) {
            for (int foreground = 0; foreground < m.foregrounds; ++foreground) {
                const short pair = ColourPairFor(foreground, background, m.mode);
                EXPECT_GE(pair, 0);
                // The needed number is a count that includes pair 0, so the highest pair must be
                // at least one below it.
                EXPECT_LT(pair, ColourPairsNeeded(m.mode));
                EXPECT_TRUE(pairs.insert(pair).second)
                    << foreground << " on " << background << " shares pair " << pair;
            }
        }
    }
}

// Curses keeps pair 0 for the terminal's default colours and init_pair cannot redefine it. With
// eight colours it may stand only for white on black, so black on black needs another number, 7 in
// the style cases below. With sixteen colours the pairs start at 1: white on black is 1 + 0 * 16 +
// 7 = 8.
TEST(ColourPairFor, UsesTheFixedPairZeroOnlyForWhiteOnBlack) {
    EXPECT_EQ(ColourPairFor(7, 0, ColourMode::kEight), 0);
    EXPECT_NE(ColourPairFor(0, 0, ColourMode::kEight), 0);
    EXPECT_EQ(ColourPairFor(15, 0, ColourMode::kEight), 0);  // bright comes from bold
    EXPECT_NE(ColourPairFor(7, 0, ColourMode::kSixteen), 0);
    EXPECT_NE(ColourPairFor(0, 0, ColourMode::kSixteen), 0);
}

struct StyleCase {
    const char* name;
    // The low four bits are the foreground, the next three the background and the top bit
    // blinking: 0xF4 is foreground 4 on background 7, blinking.
    std::uint8_t attribute;
    ColourMode mode;
    CellStyle expected;
};

class StyleForAttributeTest : public testing::TestWithParam<StyleCase> {};

// Without colours, a background other than black becomes reverse, and text in its own background
// becomes blank, since no colour is left to hide it. With colours the pair itself hides such text,
// so 0x77 with sixteen colours expects blank to be false. Bold replaces the bright half of the
// foregrounds in the modes that lack sixteen colours.
TEST_P(StyleForAttributeTest, DrawsTheCellAsThePcWould) {
    const StyleCase& c = GetParam();
    const CellStyle style = StyleForAttribute(c.attribute, c.mode);
    // The fields are compared one by one so that a failure names the one that differs.
    EXPECT_EQ(style.pair, c.expected.pair);
    EXPECT_EQ(style.bold, c.expected.bold);
    EXPECT_EQ(style.blink, c.expected.blink);
    EXPECT_EQ(style.reverse, c.expected.reverse);
    EXPECT_EQ(style.blank, c.expected.blank);
}

// CellStyle fields: pair, bold, blink, reverse, blank.
INSTANTIATE_TEST_SUITE_P(
    Attributes, StyleForAttributeTest,
    testing::Values(
        StyleCase{"SixteenFrame",
                  0x70,
                  ColourMode::kSixteen,
                  {1 + 7 * 16 + 0, false, false, false, false}},
        StyleCase{"SixteenWhiteOnBlack",
                  0x0F,
                  ColourMode::kSixteen,
                  {1 + 15, false, false, false, false}},
        StyleCase{"SixteenBlinkingRedPrompt",
                  0xF4,
                  ColourMode::kSixteen,
                  {1 + 7 * 16 + 4, false, true, false, false}},
        StyleCase{"SixteenInvisibleExit",
                  0x77,
                  ColourMode::kSixteen,
                  {1 + 7 * 16 + 7, false, false, false, false}},
        StyleCase{"EightDarkGreyIsBoldBlack",
                  0x78,
                  ColourMode::kEight,
                  {7 * 8 + 0, true, false, false, false}},
        StyleCase{"EightBlinkingWhite", 0x8F, ColourMode::kEight, {0, true, true, false, false}},
        StyleCase{"EightBlackOnBlack", 0x00, ColourMode::kEight, {7, false, false, false, false}},
        StyleCase{"NoneFrameIsReverse", 0x70, ColourMode::kNone, {0, false, false, true, false}},
        StyleCase{"NoneStatusLine", 0x78, ColourMode::kNone, {0, true, false, true, false}},
        StyleCase{"NoneWhiteOnBlack", 0x0F, ColourMode::kNone, {0, true, false, false, false}},
        StyleCase{"NoneBlinkingPrompt", 0xF4, ColourMode::kNone, {0, false, true, true, false}},
        StyleCase{"NoneInvisibleExit", 0x77, ColourMode::kNone, {0, false, false, true, true}},
        StyleCase{"NoneBlackOnBlack", 0x00, ColourMode::kNone, {0, false, false, false, true}}),
    [](const testing::TestParamInfo<StyleCase>& test) { return std::string(test.param.name); });

// Only the middle line depends on the arguments, columns before rows. The cases cover a terminal
// too small in both directions and ones short of rows alone, where the size that does fit must
// still be given as it is.
TEST(TerminalSizeNotice, NamesTheSizeTheGameNeedsAndTheSizeTheTerminalHas) {
    struct Case {
        int columns, rows;
        const wchar_t* sizeLine;
    };
    const Case cases[] = {
        {70, 30, L"hra potřebuje 80×50, teď má 70×30."},
        {80, 49, L"hra potřebuje 80×50, teď má 80×49."},
        {132, 7, L"hra potřebuje 80×50, teď má 132×7."},
    };
    for (const Case& c : cases) {
        const auto lines = texts::TerminalSizeNotice(c.columns, c.rows);
        EXPECT_EQ(lines[0], L"Okno terminálu je příliš malé:");
        EXPECT_EQ(lines[1], c.sizeLine);
        EXPECT_EQ(lines[2], L"Zvětši ho prosím.");
    }
}

}  // namespace
}  // namespace vartomel

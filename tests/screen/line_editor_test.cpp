#include "screen/line_editor.hpp"

#include <gtest/gtest.h>

#include "platform/scripted_console.hpp"
#include "screen/main_screen.hpp"

namespace vartomel {
namespace {

constexpr std::uint8_t kEnter = 13, kEscape = 27, kBackspace = 8;

// One key of a script: a character, or 0 and a scan code.
struct K {
    std::uint8_t character;
    std::uint8_t scanCode = 0;
};
// Backspace and Tab come as characters, so they have no scan code. The other keys have character
// 0, which tells the scripts to queue them as extended keys.
const K Home{0, scan::kHome}, End{0, scan::kEnd}, Left{0, scan::kLeft}, Right{0, scan::kRight},
    Del{0, scan::kDelete}, Bksp{kBackspace}, F1{0, scan::kF1}, Tab{9};

struct EditorFixture : ::testing::Test {
    FakeTimeSource time;
    GameClock clock{time};
    ScriptedConsole console{time};
    Display display{console, clock};

    // Types keys (without the final Enter or Escape) on the input line.
    void Script(std::string_view initial, std::initializer_list<K> keys) {
        initial_ = initial;
        for (const K& k : keys) {
            if (k.character == 0)
                console.Extended(k.scanCode);
            else
                console.Key(k.character);
        }
    }
    std::string Run(std::uint8_t last = kEnter) {
        console.Key(last);
        DrawPromptPanel(display.screen, display.texts);
        return EditLine(display, initial_, 5, 7);
    }
    std::string initial_;
};

TEST_F(EditorFixture, EditingKeys) {
    struct Case {
        const char* name;
        std::string initial;
        std::vector<K> keys;
        std::string line;
        int cursorColumn;  // before the Enter
    } cases[] = {
        {"initial text shown", "s", {}, "s", 4},
        {"insert at home", "", {{'X'}, Home, {'Y'}}, "YX", 4},
        {"backspace", "AB", {Bksp}, "A", 4},
        {"left then delete", "AB", {Bksp, Left, Del}, "", 3},
        {"left onto the character", "A", {Left}, "A", 3},
        {"delete at the end does nothing", "AB", {Del}, "AB", 5},
        {"backspace on empty does nothing", "", {Bksp}, "", 3},
        {"right at the end does nothing", "AB", {Right}, "AB", 5},
        {"end after home", "ABC", {Home, Right, End}, "ABC", 6},
        {"insert in the middle", "AC", {Left, {'B'}}, "ABC", 5},
        {"czech letters insert",
         "",
         {{0xAC}, {'a'}},
         "\xAC"
         "a",
         5},
        {"other keys ignored", "A", {F1, {0, scan::kInsert}, {0, scan::kUp}}, "A", 4},
        {"a tab typed as a blank", "A", {Tab, {'B'}}, "A B", 6},
        {"delete in the middle", "ABC", {Home, Right, Del}, "AC", 4},
    };
    for (const Case& c : cases) {
        FakeTimeSource t;
        GameClock gc(t);
        ScriptedConsole sc(t);
        Display d(sc, gc);
        for (const K& k : c.keys) {
            if (k.character == 0)
                sc.Extended(k.scanCode);
            else
                sc.Key(k.character);
        }
        // Read the cursor column at the Enter: a separate run without it.
        DrawPromptPanel(d.screen, d.texts);
        sc.Key(kEnter);
        const std::string line = EditLine(d, c.initial, 5, 7);
        EXPECT_EQ(line, c.line) << c.name;
        EXPECT_EQ(d.screen.Text(3, 43, static_cast<int>(c.line.size()) + 1), c.line + " ")
            << c.name;
        EXPECT_EQ(d.screen.CursorColumn(), c.cursorColumn) << c.name;
        EXPECT_EQ(d.keys.LastKey, kEnter) << c.name;
    }
}

TEST_F(EditorFixture, LineHoldsAtMost77Characters) {
    Script("", {});
    // Columns 3 to 79 take 77 characters, so the 78th is dropped. The cursor then rests at column
    // 80, whose cell stays blank.
    console.Type(std::string(78, 'w'));
    const std::string line = Run();
    EXPECT_EQ(line, std::string(77, 'w'));
    EXPECT_EQ(display.screen.CursorColumn(), 80);
    EXPECT_EQ(display.screen.Text(80, 43, 1), " ");
    EXPECT_EQ(display.screen.ScrollCount(), 0);
}

TEST_F(EditorFixture, EscapeReturnsAnEmptyLineButLeavesTheEcho) {
    Script("p", {{'r'}, {'o'}});
    // Escape throws away both the initial text and the typed letters, but what was echoed stays in
    // its cells.
    EXPECT_EQ(Run(kEscape), "");
    EXPECT_EQ(display.screen.Text(3, 43, 3), "pro");
    EXPECT_EQ(display.keys.LastKey, kEscape);
    EXPECT_FALSE(display.screen.CursorVisible());
}

TEST_F(EditorFixture, EchoUsesTheGivenColours) {
    Script("a", {{'b'}});
    Run();
    // Colours 5 on 7 make attribute 0x75. Column 3 holds the initial text and column 4 the typed
    // letter, and both must have it.
    EXPECT_EQ(display.screen.Cell(3, 43).attribute, 0x75);
    EXPECT_EQ(display.screen.Cell(4, 43).attribute, 0x75);
    EXPECT_EQ(display.screen.TextAttribute(), 0x75);
}

TEST_F(EditorFixture, DeletionErasesTheCharacterThatLeft) {
    Script("abc", {Home, Del});
    EXPECT_EQ(Run(), "bc");
    // After the a is deleted the rest moves left, and column 5, where the c stood, must be
    // blanked.
    EXPECT_EQ(display.screen.Text(3, 43, 4), "bc  ");
}

}  // namespace
}  // namespace vartomel

#include "screen/help.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packing/engine_texts.hpp"
#include "platform/console.hpp"
#include "platform/runtime_error.hpp"
#include "platform/scripted_console.hpp"
#include "screen/keyboard.hpp"
#include "screen/main_screen.hpp"
#include "screen/toolkit.hpp"
#include "tests/support/presented_text.hpp"
#include "tests/support/runtime_errors.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel {
namespace {

constexpr std::uint8_t kFrameColours = 0x70;  // black on light grey

struct HelpFixture : ::testing::Test {
    HelpFixture() {
        // A game screen in play: the panels, a message, a command half typed.
        DrawMainScreen(display.screen, display.texts);
        WriteAt(display.screen, "Stojis na mytine.", 1, 41, colour::kWhite, colour::kBlack);
        WriteAt(display.screen, "seb la", 3, 43, colour::kMagenta, colour::kLightGrey);
        display.clockState.ClockEnabled = true;
        display.clockState.ClockPosition = 300;
        display.clockState.ClockStart = {9, 15};
        ShowClock(display);
    }

    // The text is passed on byte by byte, so the cases can hold CR, Ctrl-Z and code page 852
    // letters.
    void WriteHelp(const std::string& bytes) {
        dir.Write("help.txt", std::vector<unsigned char>(bytes.begin(), bytes.end()));
    }
    // Shows the help and returns the rows the player saw while it waited.
    std::vector<std::string> Show() {
        // The key must be queued before the call, because ShowHelp waits for one, and a console
        // with no steps left ends the wait with QuitRequested.
        console.Key(' ');
        ShowHelp(display, dir.File("help.txt"));
        std::vector<std::string> rows(1);  // rows[n] is row n
        for (int row = 1; row <= 50; ++row)
            rows.push_back(testing::PresentedText(console, 1, row, 80));
        return rows;
    }

    FakeTimeSource time{TimeOfDay{9, 15, 0, 0}};
    GameClock clock{time};
    ScriptedConsole console{time};
    Display display{console, clock};
    testing::TempDir dir;
};

// Lines(2) gives "Radek 1" and "Radek 2", both with a line end, so a row's number can be read from
// its text.
std::string Lines(int count, const std::string& lineEnd = "\r\n") {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "Radek " + std::to_string(i) + lineEnd;
    return text;
}

// Row of the frame as it must look: borders, then the text from column 3.
std::string FrameRow(const std::string& text) {
    // The border and a blank take columns 1 and 2, the text is padded or cut at column 79, and the
    // right border makes 80. That leaves 77 columns for text.
    std::string row = "\xBA " + text;
    row.resize(79, ' ');
    return row + "\xBA";
}

TEST_F(HelpFixture, ShowsTheLinesInTheFrameAsFarAsTheFrameGoes) {
    const std::string longLine(300, 'x');
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> rows;  // from row 5; rows after them are blank
    };
    // The literals with code page 852 bytes are split because a hex escape takes in all hex digits
    // after it: the c of clav would otherwise become part of \xA0. The text behind Ctrl-Z must not
    // appear, and of the 300 x's the first 77 are shown with the rest dropped, not wrapped.
    const Case cases[] = {
        {"empty file", "", {}},
        {"DOS line ends",
         "Napoveda\r\n\r\nO - rozhledni se\r\n",
         {"Napoveda", "", "O - rozhledni se"}},
        {"Unix line ends, last line without one", "jedna\ndva", {"jedna", "dva"}},
        {"lone CRs and Ctrl-Z at the end",
         "jedna\rdva\r\x1a"
         "smeti",
         {"jedna", "dva"}},
        {"code page 852 as it is",
         "V\xA0"
         "clav \xA7\r\n",
         {"V\xA0"
          "clav \xA7"}},
        {"a line longer than the frame",
         longLine + "\r\nkonec\r\n",
         {std::string(77, 'x'), "konec"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteHelp(c.file);
        const std::vector<std::string> rows = Show();
        // String positions count from 0 and columns from 1: the corner and 36 bars fill columns 1
        // to 37, so the title starts at column 38.
        EXPECT_EQ(rows[4].substr(0, 37), "\xC9" + std::string(36, '\xCD'));
        EXPECT_EQ(rows[4].substr(37, 6), " HELP ");
        for (std::size_t row = 5; row <= 42; ++row) {
            const std::size_t k = row - 5;
            EXPECT_EQ(rows[row], FrameRow(k < c.rows.size() ? c.rows[k] : "")) << "row " << row;
        }
        EXPECT_EQ(rows[43], "\xC8" + std::string(78, '\xCD') + "\xBC");
    }
}

TEST_F(HelpFixture, ThirtyEightLinesFillTheFrameAndLaterOnesAreNotShown) {
    // Rows 5 to 42 hold 38 lines, so the counts are an exact fit, one line too many and far too
    // many.
    for (const int count : {38, 39, 60}) {
        SCOPED_TRACE(count);
        WriteHelp(Lines(count));
        const std::vector<std::string> rows = Show();
        EXPECT_EQ(rows[5], FrameRow("Radek 1"));
        EXPECT_EQ(rows[42], FrameRow("Radek 38"));
        EXPECT_EQ(rows[43], "\xC8" + std::string(78, '\xCD') + "\xBC");
        EXPECT_EQ(rows[44].substr(0, 1), "\xC9");  // the item panels stay
        // Surplus lines must not push the screen up, or the panels below the frame would move.
        EXPECT_EQ(display.screen.ScrollCount(), 0);
    }
}

TEST_F(HelpFixture, ColoursOfTheFrameTitleAndText) {
    WriteHelp("Napoveda\r\n");
    // Show returns text alone, so this test queues its own key and reads the cells with their
    // colours.
    console.Key(' ');
    ShowHelp(display, dir.File("help.txt"));
    // The last image presented is the one the key was awaited on.
    const ScreenCells& cells = console.PresentedCells();
    // Cells are stored row by row from index 0, while columns and rows count from 1: column 40 of
    // row 4 is 3 * 80 + 39 = 279, inside the title.
    auto attribute = [&](int column, int row) {
        return cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)].attribute;
    };
    EXPECT_EQ(attribute(1, 4), kFrameColours);
    EXPECT_EQ(attribute(40, 4), ColourAttribute(colour::kBlue, colour::kLightGrey));
    EXPECT_EQ(attribute(3, 5), kFrameColours);
    EXPECT_EQ(attribute(79, 42), kFrameColours);
}

TEST_F(HelpFixture, PutsTheScreenBackExactlyWithAnEmptyPromptPanel) {
    ShowPrompt(display, "Sorry, ale tohle nechapu.");
    TextScreen expected = display.screen;
    DrawPromptPanel(expected, EngineTexts{});
    WriteHelp(Lines(60) + std::string(500, 'y'));
    // The clock runs on while the help waits; the restore puts back the cells
    // as they were, and the next key wait brings the clock up to date.
    console.Wait(250);
    Show();
    EXPECT_EQ(testing::PresentedText(console, 71, 2, 8), "00:00:02");
    EXPECT_EQ(display.screen.Cells(), expected.Cells());
    EXPECT_EQ(display.screen.Text(19, 2, TodaysText(EngineText::kWaiting).size()),
              TodaysText(EngineText::kWaiting));
    EXPECT_EQ(display.screen.Text(1, 43, 8), ">>      ");
    EXPECT_EQ(display.screen.CursorColumn(), 3);
    EXPECT_EQ(display.screen.CursorRow(), 43);
    EXPECT_TRUE(display.screen.CursorVisible());
    EXPECT_EQ(console.StepsLeft(), 0u);
}

TEST_F(HelpFixture, AnyKeyClosesItAndIsLeftForTheCaller) {
    WriteHelp("Napoveda\r\n");
    struct Case {
        bool extended;
        std::uint8_t key;
        std::uint8_t extendedKeyCode;
    };
    for (const Case c :
         {Case{false, 'a', 0}, Case{false, '\r', 0}, Case{true, scan::kF2, scan::kF2},
          Case{true, scan::kF4, scan::kF4}, Case{true, scan::kDown, scan::kDown}}) {
        SCOPED_TRACE(c.key);
        // The stale 77 shows that an ordinary key really sets the code to 0 and does not just
        // leave it alone.
        display.keys.ExtendedKeyCode = 77;
        if (c.extended) {
            console.Extended(c.key);
        } else {
            console.Key(c.key);
        }
        ShowHelp(display, dir.File("help.txt"));
        EXPECT_EQ(display.keys.ExtendedKeyCode, c.extendedKeyCode);
        EXPECT_EQ(console.StepsLeft(), 0u);
    }
}

TEST_F(HelpFixture, AMissingHelpFileIsRuntimeError2NamingIt) {
    // No help file was written to the folder in this test, so opening it must fail.
    testing::ExpectRuntimeError(kFileNotFound, "help.txt",
                                [&] { ShowHelp(display, dir.File("help.txt")); });
}

}  // namespace
}  // namespace vartomel

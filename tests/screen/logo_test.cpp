/*
 * Checks the logo screen shown from a file: how its bytes become rows, the prompt on row 50, and
 * the cleared screen left behind. A key is queued before ShowLogo runs, and the rows are then read
 * from the console's last presented image. By that time display.screen has already been cleared,
 * so the two are checked separately.
 */
#include "screen/logo.hpp"

#include <gtest/gtest.h>

#include "platform/runtime_error.hpp"
#include "platform/scripted_console.hpp"
#include "tests/support/presented_text.hpp"
#include "tests/support/runtime_errors.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel {
namespace {

struct LogoFixture : ::testing::Test {
    FakeTimeSource time;
    GameClock clock{time};
    ScriptedConsole console{time};
    Display display{console, clock};
    testing::TempDir dir;

    // Shows a logo file and returns the rows of the screen the player saw.
    std::vector<std::string> Show(const std::string& bytes) {
        dir.Write("logo.kpf", std::vector<unsigned char>(bytes.begin(), bytes.end()));
        console.Key(' ');
        ShowLogo(display, dir.File("logo.kpf"));
        std::vector<std::string> rows;
        for (int row = 1; row <= 50; ++row) {
            std::string text = testing::PresentedText(console, 1, row, 80);
            // Trailing blanks are cut so that the cases can list bare text. On a blank row the
            // search finds nothing and returns npos, which plus one wraps to 0, so the whole row
            // is erased.
            text.erase(text.find_last_not_of(' ') + 1);
            rows.push_back(text);
        }
        return rows;
    }
};

// A blank line between others is dropped, yet a line break at the very start does leave row 1
// empty. The 85 characters wrap into 80 and 5.
TEST_F(LogoFixture, LinesFollowTheTextFileRules) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> rows;  // from row 1
    } cases[] = {
        {"CR LF lines, blank lines dropped",
         "VARTOMEL\r\n\r\n  hra\r\n",
         {"VARTOMEL", "  hra", ""}},
        {"a leading line break", "\r\nnahore", {"", "nahore"}},
        {"85 characters", std::string(85, 'x'), {std::string(80, 'x'), "xxxxx"}},
        {"zero bytes end lines", std::string("a\0\0b", 4), {"a", "b"}},
        {"a lone line feed is a character", "a\nb", {"a\nb"}},
        {"empty file", "", {""}},
    };
    for (const Case& c : cases) {
        const auto rows = Show(c.file);
        // Rows beyond those listed are not compared, so a case that cares about an empty row names
        // it with an empty string.
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(rows[i], c.rows[i]) << c.name << " row " << i + 1;
        EXPECT_EQ(rows[49], "Zm\xA0\x9Fkni kl\xA0vesu pro pokra\x9Fov\xA0n\xA1.") << c.name;
        EXPECT_EQ(display.screen.ScrollCount(), 0) << c.name;
    }
}

TEST_F(LogoFixture, LeavesAClearedScreenAndTooManyRowsStopAtRow49) {
    std::string file;
    for (int i = 1; i <= 60; ++i) file += "radek " + std::to_string(i) + "\r\n";
    const auto rows = Show(file);
    // Of the 60 lines the first 49 are shown, since row 50 belongs to the prompt.
    EXPECT_EQ(rows[48], "radek 49");
    EXPECT_EQ(rows[49].substr(0, 2), "Zm");
    // This reads the display itself, which holds the state after the key, not the image the player
    // saw.
    EXPECT_EQ(display.screen.Text(1, 1, 80), std::string(80, ' '));
    EXPECT_EQ(display.screen.TextAttribute(), 0x0F);
    EXPECT_FALSE(display.screen.CursorVisible());
    EXPECT_EQ(console.StepsLeft(), 0u);
}

TEST_F(LogoFixture, AMissingLogoIsAnError) {
    testing::ExpectRuntimeError(kFileNotFound, "logo.kpf",
                                [&] { ShowLogo(display, dir.File("logo.kpf")); });
}

}  // namespace
}  // namespace vartomel

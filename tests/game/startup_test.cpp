#include "game/startup.hpp"

#include <gtest/gtest.h>

#include "game/game_texts.hpp"
#include "screen/screen_texts.hpp"
#include "tests/support/world_game.hpp"

namespace vartomel {
namespace {

std::vector<std::string> ExpectedClosingLines() {
    return {"", texts::kCreditProgram.str(), texts::kCreditTexts.str(),
            texts::kDisclaimerStart.str(), texts::kDisclaimerEnd.str(), texts::kVersion.str(),
            texts::kDemo.str()};
}

TEST(RunGame, ShowsTheMainScreenAndEndsWithTheClosingLines) {
    for (const char* ending : {"end\r", "Exit\r"}) {
        testing::WorldGame w;
        w.files.WriteTo(w.dir.Dir());
        testing::CurrentDirectory here(w.dir.Dir());
        testing::GameHarness& h = w.h;
        h.console.Key('\r').Type("xyz\r").Type(ending);
        EXPECT_EQ(RunGame(*h.game), 0);
        EXPECT_TRUE(h.console.Finished());
        EXPECT_EQ(h.console.ClosingLines(), ExpectedClosingLines());
        EXPECT_EQ(h.console.StepsLeft(), 0u);
        // The closing lines on a cleared screen, white on black, from the top-left corner.
        EXPECT_EQ(h.Text(1, 5, texts::kDisclaimerEnd.size()), texts::kDisclaimerEnd.view());
        EXPECT_EQ(h.Screen().Cell(1, 5).attribute, 0x0F);
        EXPECT_EQ(h.Text(1, 10, 5), "     ");
        EXPECT_FALSE(h.game->DataDir.empty());
    }
}

TEST(RunGame, MainScreenIsWhatThePlayerSawWaitingForTheFirstKey) {
    testing::WorldGame w;
    w.files.WriteTo(w.dir.Dir());
    testing::CurrentDirectory here(w.dir.Dir());
    testing::GameHarness& h = w.h;
    h.console.Key('\r').Type("end\r");
    RunGame(*h.game);
    // The first thing presented is the finished main screen with the clock at zero.
    // (The last presented image is the one before the closing lines.)
    const ScreenCells& cells = h.console.PresentedCells();
    auto text = [&](int column, int row, std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i)
            s += static_cast<char>(cells[static_cast<std::size_t>((row - 1) * 80 + column - 1) + i].character);
        return s;
    };
    EXPECT_EQ(text(36, 1, texts::kCpuTitle.size()), texts::kCpuTitle.view());
    EXPECT_EQ(text(71, 2, 8), "00:00:00");
    EXPECT_EQ(text(1, 43, 5), ">>end");
}

TEST(RunGame, ClockCountsFromTheStartOfTheGame) {
    testing::WorldGame w;
    w.files.WriteTo(w.dir.Dir());
    testing::CurrentDirectory here(w.dir.Dir());
    testing::GameHarness& h = w.h;
    h.time.Set(TimeOfDay{23, 58, 41, 50});
    h.console.Key('\r').Wait(3 * 60 * 100 + 19 * 100).Type("end\r");
    RunGame(*h.game);
    const ScreenCells& cells = h.console.PresentedCells();
    std::string clock;
    for (int i = 0; i < 8; ++i) clock += static_cast<char>(cells[80 + 70 + static_cast<std::size_t>(i)].character);
    EXPECT_EQ(clock, "00:03:19");
    EXPECT_EQ(h.time.Now().hour, 0);  // the system's own clock was not set
    EXPECT_EQ(h.time.Now().second, 0);
    EXPECT_EQ(h.time.Now().minute, 2);
}

TEST(RunGame, AQuitRequestEndsItAsEndDoes) {
    testing::WorldGame w;
    w.files.WriteTo(w.dir.Dir());
    testing::CurrentDirectory here(w.dir.Dir());
    testing::GameHarness& h = w.h;
    h.console.Key('\r').Type("seb la").Quit();
    EXPECT_EQ(RunGame(*h.game), 0);
    EXPECT_EQ(h.console.ClosingLines(), ExpectedClosingLines());

    testing::GameHarness noKeys;  // a script that runs out (at the intro) ends the same way
    EXPECT_EQ(RunGame(*noKeys.game), 0);
    EXPECT_TRUE(noKeys.console.Finished());
}

}  // namespace
}  // namespace vartomel

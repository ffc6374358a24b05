#include "session/story_screens.hpp"

#include <gtest/gtest.h>

#include "packing/engine_texts.hpp"
#include "platform/runtime_error.hpp"
#include "session/new_game.hpp"
#include "tests/support/recording_handlers.hpp"
#include "tests/support/recording_transcript.hpp"
#include "tests/support/world_game.hpp"

namespace vartomel {
namespace {

using testing::WorldGame;

// 100 characters without a blank, so there is no word boundary to break at. Cut at 80, the first
// row holds 70 a's and 10 b's and the second the other 20 b's.
const std::string kLong = std::string(70, 'a') + std::string(30, 'b');

// Death records are indexed one below the item number: index 2 belongs to item 3, and its three
// texts differ so that a wrong choice shows.
WorldFiles StoryWorld() {
    WorldFiles w = testing::SmallWorld();
    w.Intro(kLong + "\r\nkonec uvodu\r\n");
    w.Ending("Sbohem.");
    w.itemDeathTexts.resize(3);
    w.itemDeathTexts[2].take = MakeTextBlock(kLong + "\r\nsmrt\r\n");
    w.itemDeathTexts[2].use = MakeTextBlock("pouziti");
    w.itemDeathTexts[2].examine = MakeTextBlock("prozkoumani");
    return w;
}

// A blank row gives an empty string, since npos + 1 is 0; the death test needs this for its ""
// rows.
std::string Row(WorldGame& w, int row) {
    std::string line = w.Text(1, row, 80);
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

bool Prompted(WorldGame& w, std::string_view prompt) {
    return w.Text(19, 2, prompt.size()) == prompt && w.h.Screen().Cell(19, 2).attribute == 0xF4 &&
           !w.h.Screen().CursorVisible();
}

TEST(StoryScreens, IntroIsWrappedAndWaitsForAKey) {
    WorldGame w(StoryWorld());
    Game& game = w.Prepare();
    w.h.console.Extended(0x50);
    ShowIntro(game);
    EXPECT_EQ(Row(w, 38), kLong.substr(0, 80));
    EXPECT_EQ(Row(w, 39), kLong.substr(80));
    EXPECT_EQ(Row(w, 40), "konec uvodu");
    EXPECT_EQ(Row(w, 41), std::string(80, '-'));  // no empty line from the final CR LF
    EXPECT_TRUE(Prompted(w, TodaysText(EngineText::kIntroPrompt)));
    EXPECT_FALSE(game.world.files[DataFile::kStoryTexts].IsOpen());
    EXPECT_EQ(game.display.keys.ExtendedKeyCode, 0x50);  // left for the main loop
}

TEST(StoryScreens, EndingShowsTheSecondText) {
    WorldGame w(StoryWorld());
    Game& game = w.Prepare();
    w.h.console.Key('x');
    ShowEnding(game);
    EXPECT_EQ(Row(w, 40), "Sbohem.");
    EXPECT_TRUE(Prompted(w, TodaysText(EngineText::kEndingPrompt)));
}

TEST(StoryScreens, DeathTextIsPlainAndChosenByTheCommand) {
    struct Case {
        bool take, use, examine;
        std::vector<std::string> rows;  // rows 37.. up to the separator
    } cases[] = {
        {true, false, false, {kLong.substr(0, 80), "smrt", ""}},
        {false, true, false, {"pouziti"}},
        {false, false, true, {"prozkoumani"}},
        {true, true, true, {kLong.substr(0, 80), "smrt", ""}},  // take comes first
        {false, true, true, {"pouziti"}},
    };
    for (const Case& c : cases) {
        WorldGame w(StoryWorld());
        Game& game = w.Prepare();
        testing::RecordingHandlers record;
        game.handlers = &record.handlers;
        game.command.TakeFlag = c.take;
        game.command.UseFlag = c.use;
        game.command.ExamineFlag = c.examine;
        w.h.console.Key('x');
        ShowDeath(game, 3);
        const int first = 41 - static_cast<int>(c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(Row(w, first + static_cast<int>(i)), c.rows[i]);
        EXPECT_EQ(Row(w, 41), std::string(80, '-'));
        EXPECT_TRUE(Prompted(w, TodaysText(EngineText::kDeathPrompt)));
        EXPECT_EQ(
            record.calls,
            (std::vector<std::string>{"StartNewGame" + testing::RecordingHandlers::Flags(game)}));
    }
}

TEST(StoryScreens, ADeathAsksForThreeKeysBeforeTheNextCommand) {
    WorldGame w(StoryWorld());
    Game& game = w.Prepare();
    game.command.Verb = "SEB";
    game.command.TakeFlag = true;
    w.h.console.Key('1').Key('2').Key('3');
    PauseMore(game);
    EXPECT_TRUE(Prompted(w, TodaysText(EngineText::kPausePrompt)));
    ShowDeath(game, 3);  // the death prompt, then the intro of the new game
    EXPECT_EQ(w.h.console.StepsLeft(), 0u);
    EXPECT_EQ(Row(w, 40), "Jsi v lese.");
}

TEST(StoryScreens, ThePauseTellsTheTranscriptBeforeItsPrompt) {
    WorldGame w(StoryWorld());
    Game& game = w.Prepare();
    testing::RecordingTranscript transcript;
    game.display.transcript = &transcript;
    w.h.console.Key('1');
    PauseMore(game);
    EXPECT_EQ(transcript.entries,
              (std::vector<std::string>{
                  "more to come", "prompt: " + std::string(TodaysText(EngineText::kPausePrompt))}));
}

TEST(StoryScreens, AnItemWithoutADeathRecordEndsTheRun) {
    WorldGame w(StoryWorld());
    Game& game = w.Prepare();
    game.command.TakeFlag = true;
    // Three records exist, so 4 is the first item past the end, and 0 would give index -1.
    EXPECT_THROW(ShowDeath(game, 4), RuntimeError);
    EXPECT_THROW(ShowDeath(game, 0), RuntimeError);
}

}  // namespace
}  // namespace vartomel

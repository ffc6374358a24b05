#include "session/new_game.hpp"

#include <gtest/gtest.h>

#include "packing/engine_texts.hpp"
#include "platform/file_system.hpp"
#include "platform/runtime_error.hpp"
#include "tests/support/runtime_errors.hpp"
#include "tests/support/world_game.hpp"
#include "world/locations.hpp"

namespace vartomel {
namespace {

using testing::WorldGame;

// The hero starts in location 2, not 1, and the first examine stage is 3, so values really read
// from the files differ from plain defaults. Item 1 lies in the hero's location and item 2 is
// carried, which gives each item panel one entry.
WorldFiles TwoPlaces() {
    WorldFiles w;
    SetText(w.Location(1).description, kDescriptionSize, "Mytina.");
    SetText(w.Location(2).description, kDescriptionSize, "Jeskyne.\rJe tu tma.");
    w.Location(2).exits[0] = 1;
    w.Location(2).items[0] = 1;
    w.Item(1, "Lampa");
    w.Item(2, "Lano");
    w.hero.location = 2;
    w.hero.carried[0] = 2;
    w.items.examineStage[0] = 3;
    w.Intro("Vitej.");
    return w;
}

// On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole line is
// erased and the result is empty.
std::string Row(WorldGame& w, int row) {
    std::string line = w.Text(1, row, 80);
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

TEST(StartNewGame, FreshGameCopiesTheBaseFilesShowsTheIntroAndLooksAround) {
    WorldGame w(TwoPlaces());
    Game& game = w.Prepare();
    w.h.time.Set({14, 7, 33, 20});
    w.h.console.Key('\r');  // the intro's key
    StartNewGame(game, NewGameFrom::kBaseFiles);

    EXPECT_EQ(w.dir.Read("hra.dta"), w.dir.Read("lokace.dta"));
    EXPECT_EQ(w.dir.Read("predh.dta"), w.dir.Read("pred.dta"));
    EXPECT_EQ(w.dir.Read("gerhra.dta"), w.dir.Read("geroj.dta"));
    EXPECT_EQ(w.dir.Read("hlemh.dta"), w.dir.Read("hlemzy.dta"));
    EXPECT_EQ(game.world.CurrentLocation.number.Get(), 2);
    EXPECT_EQ(game.world.items.examineStage[0], 3);
    EXPECT_TRUE(game.world.files[DataFile::kWorkingLocations].IsOpen());
    EXPECT_TRUE(game.world.files[DataFile::kWorkingHero].IsOpen());
    EXPECT_TRUE(game.world.files[DataFile::kWorkingCreatures].IsOpen());
    EXPECT_FALSE(game.world.files[DataFile::kWorkingItems].IsOpen());
    EXPECT_EQ(game.panels.VisibleScroll, 1);
    EXPECT_EQ(game.panels.InventoryScroll, 1);
    EXPECT_EQ(w.h.console.StepsLeft(), 0u);  // the intro waited for its key

    // The message panel: the intro, then the description, each with its two closing lines.
    EXPECT_EQ(Row(w, 36), "Vitej.");
    EXPECT_EQ(Row(w, 37), std::string(80, '-'));
    EXPECT_EQ(Row(w, 39), "Jeskyne.");
    EXPECT_EQ(Row(w, 40), "Je tu tma.");
    EXPECT_EQ(Row(w, 41), std::string(80, '-'));
    // Exits, panels and prompt.
    EXPECT_EQ(w.h.Screen().Cell(4, 2).attribute, 0x74);
    EXPECT_EQ(w.h.Screen().Cell(7, 2).attribute, 0x77);
    EXPECT_EQ(w.Text(3, 45, 5), "Lampa");
    EXPECT_EQ(w.Text(50, 45, 7), "1. Lano");
    EXPECT_EQ(w.Text(19, 2, TodaysText(EngineText::kWaiting).size()),
              TodaysText(EngineText::kWaiting));
    // The game clock starts at zero; the system clock keeps its seconds.
    EXPECT_EQ(w.h.clock.Now(), (TimeOfDay{14, 7, 0, 0}));
    EXPECT_EQ(w.h.time.Now(), (TimeOfDay{14, 7, 33, 20}));
    EXPECT_TRUE(game.display.clockState.ClockEnabled);
    EXPECT_EQ(game.display.clockState.ClockPosition, 300);
}

TEST(StartNewGame, LoadKeepsTheWorkingFilesAndSkipsTheIntro) {
    WorldGame w(TwoPlaces());
    Game& game = w.Prepare();
    // A saved position: the hero stands in location 1 of a changed world.
    WorldFiles saved = TwoPlaces();
    // Both the text and the hero's location differ from the base files, so copying those again
    // would show up in the checks below.
    SetText(saved.Location(1).description, kDescriptionSize, "Zmenena mytina.");
    saved.hero.location = 1;
    // The prefix keeps the saved set beside the base files without overwriting them.
    saved.WriteTo(w.dir.Dir() + "saved-");
    for (auto [from, to] : {std::pair{"saved-lokace.dta", "hra.dta"},
                            {"saved-geroj.dta", "gerhra.dta"},
                            {"saved-pred.dta", "predh.dta"},
                            {"saved-hlemzy.dta", "hlemh.dta"}})
        CopyFileBytes(w.dir.File(from), w.dir.File(to));
    const auto before = w.dir.Read("hra.dta");

    StartNewGame(game, NewGameFrom::kLoadedPosition);
    EXPECT_EQ(w.dir.Read("hra.dta"), before);
    EXPECT_EQ(game.world.CurrentLocation.number.Get(), 1);
    EXPECT_EQ(Row(w, 40), "Zmenena mytina.");
    // With the intro shown, its three lines and the description's three would fill rows 37 to 42,
    // and "Vitej." would stand here.
    EXPECT_EQ(Row(w, 37), "");
    EXPECT_EQ(w.h.console.StepsLeft(), 0u);
}

TEST(StartNewGame, AHeroLocationThatNamesNoRecordEndsTheRun) {
    // The world has locations 1 and 2, so 3 is the first number past the end, and 0 and -5 lie
    // below the first.
    for (int location : {3, 0, -5}) {
        WorldFiles world = TwoPlaces();
        world.hero.location = static_cast<std::int16_t>(location);
        WorldGame w(world);
        Game& game = w.Prepare();
        SCOPED_TRACE(location);
        testing::ExpectRuntimeError(
            kRangeCheckError, "hra.dta", [&] { StartNewGame(game, NewGameFrom::kBaseFiles); },
            "hero's location");
    }
}

TEST(StartNewGame, AMissingBaseFileEndsTheRun) {
    WorldGame w(TwoPlaces());
    Game& game = w.Prepare();
    // Removed after Prepare, so that the failure comes from StartNewGame and not from setting up
    // the world.
    std::filesystem::remove(w.dir.File("pred.dta"));
    testing::ExpectRuntimeError(kFileNotFound, "pred.dta",
                                [&] { StartNewGame(game, NewGameFrom::kBaseFiles); });
}

TEST(FlushLocationAndHero, WritesTheCurrentLocationAndTheHeroBack) {
    WorldGame w(TwoPlaces());
    Game& game = w.Prepare();
    w.h.console.Key('\r');
    StartNewGame(game, NewGameFrom::kBaseFiles);
    // Both changes are made in memory only; without the flush the working files would still hold
    // the old values.
    game.world.CurrentLocation.items[1] = 2;
    game.world.hero.carried[0] = 0;
    FlushLocationAndHero(game.world);
    const auto hra = w.dir.Read("hra.dta");
    // A location record takes 5290 bytes, with its items from offset 2010 at two bytes each, low
    // byte first. So items[1] of record 1 is at 5290 + 2010 + 2 = 7302, and the next check shows
    // that record 0 was left alone.
    EXPECT_EQ(hra[5290 + 2010 + 2], 2);  // location 2 is record 1
    EXPECT_EQ(hra[2010 + 2], 0);
    EXPECT_EQ(w.dir.Read("gerhra.dta")[0], 0);
}

}  // namespace
}  // namespace vartomel

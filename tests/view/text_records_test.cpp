/*
 * Checks which record each text reader fetches, by giving the records texts that contain their own
 * numbers and reading the shown line back from the screen. The fixture prepares a small world on
 * disk and then sets the items and the current location in memory, where the stages and the danger
 * entries are looked up. The tests cover the plain readers, the stages that count down and the
 * errors for numbers without a record.
 */
#include "view/text_records.hpp"

#include <gtest/gtest.h>

#include "platform/runtime_error.hpp"
#include "tests/support/runtime_errors.hpp"
#include "tests/support/world_game.hpp"

namespace vartomel {
namespace {

// A world whose text files name every record by its own number, so the line
// shown tells which record was read.
WorldFiles NumberedTexts() {
    WorldFiles w = testing::SmallWorld();
    // Thirty records are numbered 0..29. The highest one shown in these tests is 9, and record 30
    // is the first past the end.
    for (std::size_t r = 0; r < 30; ++r) {
        const std::string name = "record " + std::to_string(r);
        for (auto* file : {&w.takeTexts, &w.examineTexts, &w.stagedExamineTexts, &w.specialUseTexts,
                           &w.stagedUseTexts, &w.dangerTexts, &w.refusalTexts})
            SetTextRecord(*file, r, name);
    }
    w.Item(2, "Lano");
    // Tables indexed from 0 hold the state of item n at n - 1, so these are the stages of item 2.
    w.items.examineStage[1] = 3;
    w.items.useStage[1] = 5;
    w.Location(1).dangers[0].deathText = 4;
    w.AddCreature("VLK", 1, "Zly vlk.");
    return w;
}

// An item's text reader, called with a number as the other readers are.
template <void (*Show)(World&, MessagePanel&, Display&, ItemNumber)>
void ForItem(World& world, MessagePanel& messages, Display& display, int item) {
    // Each instance of the template is an ordinary function taking an int, so its address fits the
    // same pointer type as the readers of dangers and refusals.
    Show(world, messages, display, static_cast<ItemNumber>(item));
}

struct TextRecordFixture : ::testing::Test {
    TextRecordFixture() : w(NumberedTexts()) {
        w.Prepare();
        // Assigned after Prepare, so that the world holds exactly the stages and dangers set in
        // NumberedTexts.
        w.world().items = w.files.items;
        w.world().CurrentLocation = w.files.Location(1);
        // The creatures are read from the base file itself.
        RecordFile& creatures = w.world().files[DataFile::kWorkingCreatures];
        creatures.Bind(PathIn(w.dir.Dir(), DataFile::kBaseCreatures));
        creatures.Open(sizeof(CreatureRecord));
    }
    // The line the last message showed (its separator is two rows below).
    std::string Shown() {
        std::string line = w.Text(1, 40, 80);
        // For a blank row find_last_not_of returns npos, and npos + 1 is 0, so the whole string is
        // erased.
        line.erase(line.find_last_not_of(' ') + 1);
        return line;
    }
    World& world() { return w.world(); }
    MessagePanel& messages() { return w.game().messages; }
    Display& display() { return w.game().display; }

    testing::WorldGame w;
};

TEST_F(TextRecordFixture, EachReaderReadsItsRecord) {
    struct Case {
        const char* name;
        // This type also picks the overload of ShowRefusalText without the trailing string_view.
        void (*show)(World&, MessagePanel&, Display&, int);
        int number;
        const char* shown;
    } cases[] = {
        {"take", ForItem<ShowTakeText>, 2, "record 1"},
        {"examine", ForItem<ShowExamineText>, 3, "record 2"},
        {"special use", ForItem<ShowSpecialUseText>, 5, "record 4"},
        {"danger", ShowDangerText, 1, "record 3"},
        {"refusal", ShowRefusalText, 7, "record 6"},
    };
    for (const Case& c : cases) {
        c.show(world(), messages(), display(), c.number);
        EXPECT_EQ(Shown(), c.shown) << c.name;
    }
    // The refusal reader opens its file for each call and must leave it closed.
    EXPECT_FALSE(world().files[DataFile::kRefusalTexts].IsOpen());
    // Creatures are named by the record itself, counted from 0, with nothing subtracted.
    ShowCreatureText(world(), messages(), display(), 0);
    EXPECT_EQ(Shown(), "Zly vlk.");
}

// Item 2 has the examine group that starts at record 3 and the use group that starts at record 5.
// Stage 3 gives 3 + 2 = 5, then 4, then 3; stage 5 gives 5 + 4 = 9 and goes down to 5. The first
// record then repeats.
TEST_F(TextRecordFixture, StagedTextsCountDownToTheFirstRecordOfTheGroup) {
    std::vector<std::string> examine, use;
    for (int i = 0; i < 4; ++i) {
        ShowStagedExamineText(world(), messages(), display(), 2);
        examine.push_back(Shown());
    }
    EXPECT_EQ(examine, (std::vector<std::string>{"record 5", "record 4", "record 3", "record 3"}));
    // The countdown stops at 1 and does not reach 0.
    EXPECT_EQ(world().items.examineStage[1], 1);
    for (int i = 0; i < 6; ++i) {
        ShowStagedUseText(world(), messages(), display(), 2);
        use.push_back(Shown());
    }
    EXPECT_EQ(use, (std::vector<std::string>{"record 9", "record 8", "record 7", "record 6",
                                             "record 5", "record 5"}));
    // A stage of 0 shows the first record and stays.
    world().items.examineStage[1] = 0;
    ShowStagedExamineText(world(), messages(), display(), 2);
    EXPECT_EQ(Shown(), "record 3");
    EXPECT_EQ(world().items.examineStage[1], 0);
}

// A record past the end fails as a read, while a negative record or an index outside its table
// fails the range check. The file named is the one the bad number belongs to: item 501 is caught
// at the item table, before the staged texts are read, and danger entry 101 is charged to the file
// of locations.
TEST_F(TextRecordFixture, NumbersThatNameNoRecordEndTheRun) {
    struct Case {
        const char* name;
        std::function<void()> show;
        int number;
        const char* file;
    } cases[] = {
        {"past the end", [&] { ShowTakeText(world(), messages(), display(), 31); }, kDiskReadError,
         "seber.dta"},
        {"negative record", [&] { ShowTakeText(world(), messages(), display(), 0); },
         kRangeCheckError, "seber.dta"},
        {"staged item outside the table",
         [&] { ShowStagedUseText(world(), messages(), display(), 501); }, kRangeCheckError,
         "predh.dta"},
        {"danger entry outside", [&] { ShowDangerText(world(), messages(), display(), 101); },
         kRangeCheckError, "hra.dta"},
        {"creature past the end", [&] { ShowCreatureText(world(), messages(), display(), 1); },
         kDiskReadError, "hlemzy.dta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ExpectRuntimeError(c.number, c.file, c.show);
    }
}

}  // namespace
}  // namespace vartomel

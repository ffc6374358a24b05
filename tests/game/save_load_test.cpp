#include "game/save_load.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/main_loop.hpp"
#include "packing/engine_texts.hpp"
#include "packing/file_sets.hpp"
#include "platform/console.hpp"
#include "screen/toolkit.hpp"
#include "session/new_game.hpp"
#include "tests/support/file_stems.hpp"
#include "tests/support/recording_transcript.hpp"
#include "tests/support/runtime_errors.hpp"
#include "tests/support/world_game.hpp"
#include "world/locations.hpp"
#include "world/record_access.hpp"

namespace vartomel {
namespace {

using Bytes = std::vector<unsigned char>;
using Files = std::map<std::string, Bytes>;

constexpr std::uint8_t kRopeExamineStage = 3;

WorldFiles ThreePlaces() {
    WorldFiles w;
    SetText(w.Location(1).description, kDescriptionSize, "Mytina.");
    SetText(w.Location(2).description, kDescriptionSize, "Pesina.");
    SetText(w.Location(3).description, kDescriptionSize, "Chata.");
    w.Location(1).exits[0] = 2;
    w.Location(2).exits[1] = 1;
    w.Location(2).exits[2] = 3;
    w.Location(3).exits[3] = 2;
    w.Location(1).items[0] = 1;
    w.Location(2).items[0] = 2;
    w.Item(1, "Lano");
    w.Item(2, "Lampa");
    w.Item(3, "Nuz");
    w.items.examineStage[0] = kRopeExamineStage;
    w.AddCreature("Liska", 2, "Zrzava liska.");
    w.AddCreature("Sova", 3, "Sova houka.");
    w.hero.location = 1;
    w.hero.carried[0] = 3;
    w.Intro("Vitej ve hre.");
    return w;
}

// What a position is made of, in memory and in the working files.
struct Position {
    Bytes hero, location, hra, gerhra, hlemh;
    friend bool operator==(const Position&, const Position&) = default;
};

template <typename Record>
Bytes BytesOf(const Record& record) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    return {bytes, bytes + sizeof(Record)};
}

struct SaveLoadTest : ::testing::Test {
    SaveLoadTest() : w(ThreePlaces()) {
        w.Prepare();
        // The world packed beside its plain files, as a game finds it: a
        // save carries the packed world's fingerprint.
        PackingState packing;
        PackWorldFiles(packing, w.dir.Dir(), silent);
        game().display.transcript = &transcript;
        w.h.console.Key('\r');  // the intro's key
        StartNewGame(game(), NewGameFrom::kBaseFiles);
        transcript.entries.clear();
    }
    Game& game() { return w.game(); }
    World& world() { return w.world(); }

    // A move as movement makes it: the location and hero written back first.
    void MoveTo(int location) {
        FlushLocationAndHero(game().world);
        world().hero.location = static_cast<std::int16_t>(location);
        ReadRecordAt(world().files[DataFile::kWorkingLocations], location - 1,
                     world().CurrentLocation, "location");
    }
    // The first item lying here goes into the hero's second slot.
    void TakeFirstItem() {
        world().hero.carried[1] = world().CurrentLocation.items[0];
        world().CurrentLocation.items[0] = 0;
    }
    void MoveCreature(int record, int location) {
        CreatureRecord creature{};
        RecordFile& file = world().files[DataFile::kWorkingCreatures];
        ReadRecordAt(file, record, creature, "creature");
        creature.location = static_cast<std::int16_t>(location);
        WriteRecordAt(file, record, creature, "creature");
    }
    // Plays on a little: a move, a take, a creature elsewhere, a stage counter run down.
    void PlayOn(int location, int creatureLocation) {
        MoveTo(location);
        TakeFirstItem();
        MoveCreature(0, creatureLocation);
        --world().items.examineStage[0];
    }
    Position Now() {
        FlushLocationAndHero(game().world);
        return {BytesOf(world().hero), BytesOf(world().CurrentLocation), w.dir.Read("hra.dta"),
                w.dir.Read("gerhra.dta"), w.dir.Read("hlemh.dta")};
    }

    // One turn of the main loop on an extended key, or on a typed command.
    void Press(std::uint8_t scanCode) {
        w.h.console.Extended(scanCode);
        RunMainLoopTurn(game());
    }
    void Command(const std::string& line) {
        w.h.console.Type(line + "\r");
        RunMainLoopTurn(game());
    }
    // NEWGAME, and a key for its intro.
    void NewGame() {
        w.h.console.Type("newgame\r").Key('\r');
        RunMainLoopTurn(game());
    }

    Files Directory() const {
        Files files;
        for (const auto& entry : std::filesystem::directory_iterator(w.dir.Path()))
            files[entry.path().filename().string()] = w.dir.Read(entry.path().filename().string());
        return files;
    }
    bool Intro() const {
        return std::find(transcript.entries.begin(), transcript.entries.end(),
                         "message: Vitej ve hre.") != transcript.entries.end();
    }

    struct Silent final : FileSetReport {
        void Heading(EngineText) override {}
        void FileName(std::string_view) override {}
    } silent;
    testing::WorldGame w;
    testing::RecordingTranscript transcript;
};

// The CPU panel shows text as a one-line prompt of save or load: blinking
// red on light grey at column 19 of row 2, with the cursor hidden.
::testing::AssertionResult ShowsPrompt(testing::WorldGame& w, std::string_view text) {
    const TextScreen& screen = w.h.Screen();
    if (w.Text(19, 2, text.size()) != text)
        return ::testing::AssertionFailure() << "row 2 reads " << w.Text(1, 2, 80);
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        if (screen.Cell(19 + i, 2).attribute != ColourAttribute(colour::kBlinkingRed, 7))
            return ::testing::AssertionFailure() << "column " << 19 + i << " has another colour";
    }
    if (screen.CursorVisible()) return ::testing::AssertionFailure() << "the cursor is shown";
    return ::testing::AssertionSuccess();
}

TEST_F(SaveLoadTest, SavePlayOnLoadBringsBackThePositionAsSaved) {
    struct Case {
        const char* name;
        bool typed;  // SAVE and LOAD typed, or F2 and F3
    };
    for (const Case c : {Case{"keys", false}, Case{"commands", true}}) {
        SCOPED_TRACE(c.name);
        PlayOn(2, 1);
        const Position saved = Now();
        if (c.typed) {
            Command("save");
        } else {
            Press(scan::kF2);
        }
        EXPECT_TRUE(ShowsPrompt(w, TodaysText(EngineText::kPositionSaved)));
        EXPECT_EQ(transcript.entries.back(),
                  "prompt: " + std::string(TodaysText(EngineText::kPositionSaved)));
        EXPECT_EQ(Now(), saved);  // saving changes nothing of the game

        PlayOn(3, 3);
        ASSERT_NE(Now(), saved);
        transcript.entries.clear();
        w.h.time.Set({11, 7, 30, 0});
        if (c.typed) {
            Command("LOAD");
        } else {
            Press(scan::kF3);
        }
        EXPECT_EQ(game().command.Verb, "LOAD");
        // The hero, the locations and the creatures as they were saved; the
        // item table as the world has it.
        EXPECT_EQ(BytesOf(world().hero), saved.hero);
        EXPECT_EQ(BytesOf(world().CurrentLocation), saved.location);
        EXPECT_EQ(Now(), saved);
        EXPECT_EQ(world().items.examineStage[0], kRopeExamineStage);
        // No intro, no key waited for; the game goes on from the loaded place.
        EXPECT_FALSE(Intro());
        EXPECT_EQ(w.h.console.StepsLeft(), 0u);
        EXPECT_EQ(transcript.entries.front(), "message: Pesina.");
        EXPECT_EQ(game().display.clockState.ClockStart.hour, 11);  // the clock starts again
        EXPECT_EQ(game().display.clockState.ClockStart.minute, 7);
        EXPECT_EQ(w.Text(19, 2, TodaysText(EngineText::kWaiting).size()),
                  TodaysText(EngineText::kWaiting));
        EXPECT_TRUE(world().files[DataFile::kWorkingLocations].IsOpen());
        EXPECT_TRUE(world().files[DataFile::kWorkingHero].IsOpen());
        EXPECT_TRUE(world().files[DataFile::kWorkingCreatures].IsOpen());

        // Back to the start for the next case.
        NewGame();
    }
}

TEST_F(SaveLoadTest, ALoadNeverShowsTheIntroWhateverCameBefore) {
    PlayOn(2, 1);
    Press(scan::kF2);
    const Position saved = Now();
    for (const bool newGameFirst : {true, false}) {
        SCOPED_TRACE(newGameFirst ? "after a new game" : "after another load");
        if (newGameFirst) {
            NewGame();
        } else {
            Command("load");
        }
        PlayOn(3, 2);
        transcript.entries.clear();
        Press(scan::kF3);
        EXPECT_FALSE(Intro());
        EXPECT_EQ(Now(), saved);
        EXPECT_EQ(w.h.console.StepsLeft(), 0u);
    }
}

TEST_F(SaveLoadTest, LoadWithoutASavedPositionSaysSoAndChangesNothing) {
    PlayOn(2, 1);
    const Position before = Now();
    const Files files = Directory();
    const int presents = w.h.console.PresentCount();
    Press(scan::kF3);
    EXPECT_TRUE(ShowsPrompt(w, TodaysText(EngineText::kNoPosition)));
    EXPECT_EQ(
        transcript.entries,
        std::vector<std::string>{"prompt: " + std::string(TodaysText(EngineText::kNoPosition))});
    EXPECT_EQ(game().command.Verb, "LOAD");
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(world().items.examineStage[0], kRopeExamineStage - 1);
    EXPECT_EQ(Directory(), files);
    EXPECT_EQ(w.h.console.PresentCount(), presents + 1);  // only the key wait presented

    // The next key erases the message; the game goes on.
    Command("o");
    EXPECT_EQ(w.Text(19, 2, TodaysText(EngineText::kWaiting).size()),
              TodaysText(EngineText::kWaiting));
}

TEST_F(SaveLoadTest, TheMessageComesOnlyOnceThePackedSaveIsComplete) {
    // What is on disk when the message is shown.
    struct AtThePrompt final : TranscriptObserver {
        explicit AtThePrompt(SaveLoadTest& test) : t(test) {}
        void MessageLine(std::string_view) override {}
        void Prompt(std::string_view) override { files = t.Directory(); }
        SaveLoadTest& t;
        Files files;
    } atThePrompt(*this);
    game().display.transcript = &atThePrompt;
    PlayOn(2, 3);
    Press(scan::kF2);

    // Beside the packed world and the plain files.
    auto ofTheWorld = [](const std::string& name) {
        for (std::string_view stem : testing::kWorldFileStems)
            if (name == std::string(stem) + ".kpf") return true;
        return name == "data.cfg";
    };
    std::vector<std::string> names;
    for (const auto& [name, bytes] : atThePrompt.files)
        if (!name.ends_with(".dta") && !ofTheWorld(name)) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"datasave.cfg", "datasave.wld", "hlems.kpf",
                                               "preds.kpf", "save.kpf", "saveg.kpf"}));
    // The packed set holds this position: a start with only the packed files
    // rebuilds the plain save files byte for byte.
    const Files plainSave = [&] {
        Files files;
        for (const char* name : {"save.dta", "saveg.dta", "preds.dta", "hlems.dta"})
            files[name] = w.dir.Read(name);
        return files;
    }();
    EXPECT_EQ(plainSave.at("save.dta"), w.dir.Read("hra.dta"));
    EXPECT_EQ(plainSave.at("saveg.dta"), w.dir.Read("gerhra.dta"));
    EXPECT_EQ(plainSave.at("preds.dta"), w.dir.Read("predh.dta"));
    EXPECT_EQ(plainSave.at("hlems.dta"), w.dir.Read("hlemh.dta"));
    for (const auto& [name, bytes] : plainSave) std::filesystem::remove(w.dir.File(name));
    PackingState state;
    RecoverSaveFiles(w.dir.Dir());
    UnpackStartFiles(state, w.dir.Dir(), silent);
    for (const auto& [name, bytes] : plainSave) EXPECT_EQ(w.dir.Read(name), bytes) << name;
}

TEST_F(SaveLoadTest, SavingTwiceLeavesTheSameFilesAsSavingOnce) {
    PlayOn(2, 3);
    Press(scan::kF2);
    const Files once = Directory();
    Press(scan::kF2);
    EXPECT_EQ(Directory(), once);
    Command("save");
    EXPECT_EQ(Directory(), once);
}

TEST_F(SaveLoadTest, TheKeyThatClosesTheHelpIsActedOnInTheSameTurn) {
    w.dir.Write("help.txt", {'N', 'a', 'p', 'o', 'v', 'e', 'd', 'a', '\r', '\n'});
    const std::string saved = "prompt: " + std::string(TodaysText(EngineText::kPositionSaved));
    const std::string none = "prompt: " + std::string(TodaysText(EngineText::kNoPosition));
    struct Case {
        const char* name;
        bool typedHelp;         // HELP typed, or F1
        std::uint8_t closedBy;  // the key that closes the help
        std::vector<std::string> transcript;
        bool savedAfter;
        const char* typedAfter = "";  // what the repeated command's editor gets
    };
    const Case cases[] = {
        {"F1, F2 saves", false, scan::kF2, {saved}, true},
        {"HELP, F2 saves", true, scan::kF2, {saved}, true},
        {"F1, F3 without a save", false, scan::kF3, {none}, false},
        {"F1, F4 repeats the last command", false, scan::kF4, {"message: Pesina."}, false, "\r"},
        {"F1, an arrow does nothing more", false, scan::kDown, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::string_view stem : {"save", "saveg", "preds", "hlems"}) {
            std::filesystem::remove(w.dir.File(std::string(stem) + ".dta"));
            std::filesystem::remove(w.dir.File(std::string(stem) + ".kpf"));
        }
        Command("o");
        PlayOn(2, 1);
        transcript.entries.clear();
        if (c.typedHelp) {
            w.h.console.Type("help\r");
        } else {
            w.h.console.Extended(scan::kF1);
        }
        w.h.console.Extended(c.closedBy).Type(c.typedAfter);
        EXPECT_TRUE(RunMainLoopTurn(game()));
        EXPECT_EQ(w.h.console.StepsLeft(), 0u);
        std::vector<std::string> heard = transcript.entries;
        if (heard.size() > c.transcript.size()) heard.resize(c.transcript.size());
        EXPECT_EQ(heard, c.transcript);
        EXPECT_EQ(std::filesystem::exists(w.dir.File("save.kpf")), c.savedAfter);
        EXPECT_EQ(game().panels.VisibleScroll, 1);
    }

    // F3 with a save loads it in the same turn.
    Press(scan::kF2);
    const Position position = Now();
    PlayOn(3, 3);
    w.h.console.Extended(scan::kF1).Extended(scan::kF3);
    RunMainLoopTurn(game());
    EXPECT_EQ(Now(), position);
}

TEST_F(SaveLoadTest, AMissingSaveFileBesideSaveDtaEndsTheRun) {
    Press(scan::kF2);
    std::filesystem::remove(w.dir.File("hlems.dta"));
    testing::ExpectRuntimeError(kFileNotFound, "hlems.dta", [&] { Press(scan::kF3); });
}

}  // namespace
}  // namespace vartomel

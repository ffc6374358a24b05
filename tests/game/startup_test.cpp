#include "game/startup.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "commands/look.hpp"
#include "compile/packed_world.hpp"
#include "game/file_set_screen.hpp"
#include "packing/engine_texts.hpp"
#include "packing/file_sets.hpp"
#include "packing/save_set_aside.hpp"
#include "platform/console.hpp"
#include "platform/cp852.hpp"
#include "platform/file_system.hpp"
#include "platform/runtime_error.hpp"
#include "platform/system_calls.hpp"
#include "tests/support/file_stems.hpp"
#include "tests/support/presented_text.hpp"
#include "tests/support/recording_transcript.hpp"
#include "tests/support/runtime_errors.hpp"
#include "tests/support/world_game.hpp"

namespace vartomel {
namespace {

std::vector<std::string> ExpectedClosingLines() {
    return {"",
            std::string(TodaysText(EngineText::kCreditProgram)),
            std::string(TodaysText(EngineText::kCreditTexts)),
            std::string(TodaysText(EngineText::kDisclaimer)),
            std::string(TodaysText(EngineText::kDisclaimerEnd)),
            std::string(TodaysText(EngineText::kVersion)),
            std::string(TodaysText(EngineText::kDemo))};
}

TEST(RunGame, ShowsTheMainScreenAndEndsWithTheClosingLines) {
    for (const char* ending : {"end\r", "Exit\r"}) {
        testing::WorldGame w;
        WritePackedWorld(w.files, w.dir.Dir(), "LOGO");
        testing::GameHarness& h = w.h;
        h.console.Key(' ').Key('\r').Type("xyz\r").Type(ending);
        EXPECT_EQ(RunGame(*h.game), 0);
        EXPECT_TRUE(h.console.Finished());
        EXPECT_EQ(h.console.ClosingLines(), ExpectedClosingLines());
        EXPECT_EQ(h.console.StepsLeft(), 0u);
        // The closing lines on a cleared screen, white on black, from the top-left corner.
        EXPECT_EQ(h.Text(1, 5, TodaysText(EngineText::kDisclaimerEnd).size()),
                  TodaysText(EngineText::kDisclaimerEnd));
        EXPECT_EQ(h.Screen().Cell(1, 5).attribute, 0x0F);
        EXPECT_EQ(h.Text(1, 10, 5), "     ");
        EXPECT_FALSE(h.game->DataDir.empty());
    }
}

// A world with closing lines of its own shows them instead of the engine's,
// as many as the 80 by 25 screen they are shown on holds, each cut to its width.
TEST(RunGame, EndsWithTheWorldsOwnClosingLinesWhenItHasThem) {
    std::string many;
    std::vector<std::string> firstLines;
    for (int i = 1; i <= 30; ++i) {
        many += "Line " + std::to_string(i) + "\r\n";
        if (i <= 25) firstLines.push_back("Line " + std::to_string(i));
    }
    const std::string wide(100, 'x');
    const struct {
        std::string file;
        std::vector<std::string> shown;
    } cases[] = {
        {Utf8ToCp852("Díky za hru.\r\n\r\nKonec.\r\n"),
         {Utf8ToCp852("Díky za hru."), "", Utf8ToCp852("Konec.")}},
        {wide + "\nlast", {wide.substr(0, 80), "last"}},
        {many, firstLines},
        {"", {}},
    };
    for (const auto& c : cases) {
        testing::WorldGame w;
        WritePackedWorld(w.files, w.dir.Dir(), "LOGO");
        std::ofstream(PathIn(w.dir.Dir(), DataFile::kClosing), std::ios::binary) << c.file;
        testing::GameHarness& h = w.h;
        h.console.Key(' ').Key('\r').Type("end\r");
        EXPECT_EQ(RunGame(*h.game), 0);
        EXPECT_EQ(h.console.ClosingLines(), c.shown);
        if (!c.shown.empty()) {
            EXPECT_EQ(h.Text(1, 1, c.shown[0].size()), c.shown[0]);
        }
    }
}

// A world with texts of its own shows them from the logo's prompt to the
// closing lines; those it does not set are today's.
TEST(RunGame, ShowsTheWorldsOwnTextsFromTheLogoToTheClosingLines) {
    const std::string texts = Utf8ToCp852(
        "logo_prompt=Stiskni něco.\r\ncpu_title=Hlas\r\nrefusal=Cože?\r\n"
        "refusal_remark=:hm\r\ncredit_program=Hra\r\ndemo=\r\n");
    {
        testing::WorldGame w;
        WritePackedWorld(w.files, w.dir.Dir(), "LOGO");
        std::ofstream(PathIn(w.dir.Dir(), DataFile::kTexts), std::ios::binary) << texts;
        // The script ends at the logo: the last screen shown is the logo's.
        EXPECT_EQ(RunGame(*w.h.game), 0);
        EXPECT_EQ(testing::PresentedText(w.h.console, 1, 50, 14), Utf8ToCp852("Stiskni něco. "));
    }
    testing::WorldGame w;
    WritePackedWorld(w.files, w.dir.Dir(), "LOGO");
    std::ofstream(PathIn(w.dir.Dir(), DataFile::kTexts), std::ios::binary) << texts;
    w.h.console.Key(' ').Key('\r').Type("xyz\r");
    EXPECT_EQ(RunGame(*w.h.game), 0);
    // The refusal, padded over the CPU panel's line, under the world's title and remark.
    const auto text = [&](int column, int row, std::size_t n) {
        return testing::PresentedText(w.h.console, column, row, n);
    };
    EXPECT_EQ(text(40, 1, 6), " Hlas ");
    EXPECT_EQ(text(52, 1, 4), ":hm" + std::string(1, '\xCD'));
    EXPECT_EQ(text(19, 2, 49), Utf8ToCp852("Cože?") + std::string(44, ' '));
    std::vector<std::string> closing = ExpectedClosingLines();
    closing[1] = "Hra";
    closing[6] = "";
    EXPECT_EQ(w.h.console.ClosingLines(), closing);
}

// A texts file the game cannot show is refused at the start, before the
// logo waits for its key and before a file is unpacked, naming its line.
TEST(RunGame, RefusesAWorldWhoseTextsFileIsDamaged) {
    testing::WorldGame w;
    WritePackedWorld(w.files, w.dir.Dir(), "LOGO");
    std::ofstream(PathIn(w.dir.Dir(), DataFile::kTexts), std::ios::binary)
        << "refusal=Ne.\r\nexits_title=" << std::string(13, 'e') << "\r\n";
    w.h.console.Key(' ').Key('\r').Type("end\r");
    const std::size_t keys = w.h.console.StepsLeft();
    testing::ExpectRuntimeError(
        kRangeCheckError, "texts.txt", [&] { RunGame(*w.h.game); },
        "line 2: the text of exits_title is 1 character longer than its room of 12");
    EXPECT_EQ(w.h.console.StepsLeft(), keys);
    EXPECT_FALSE(FileExists(PathIn(w.dir.Dir(), DataFile::kBaseLocations)));
}

TEST(RunGame, MainScreenIsWhatThePlayerSawWaitingForTheFirstKey) {
    testing::WorldGame w;
    WritePackedWorld(w.files, w.dir.Dir(), "LOGO");
    testing::GameHarness& h = w.h;
    h.console.Key(' ').Key('\r').Type("end\r");
    RunGame(*h.game);
    // The first thing presented is the finished main screen with the clock at zero.
    // (The last presented image is the one before the closing lines.)
    auto text = [&](int column, int row, std::size_t n) {
        return testing::PresentedText(h.console, column, row, n);
    };
    EXPECT_EQ(text(36, 1, TodaysText(EngineText::kCpuTitle).size()),
              TodaysText(EngineText::kCpuTitle));
    EXPECT_EQ(text(71, 2, 8), "00:00:00");
    EXPECT_EQ(text(1, 43, 5), ">>end");
}

TEST(RunGame, ClockCountsFromTheStartOfTheGame) {
    testing::WorldGame w;
    WritePackedWorld(w.files, w.dir.Dir(), "LOGO");
    testing::GameHarness& h = w.h;
    h.time.Set(TimeOfDay{23, 58, 41, 50});
    h.console.Key(' ').Key('\r').Wait(3 * 60 * 100 + 19 * 100).Type("end\r");
    RunGame(*h.game);
    EXPECT_EQ(testing::PresentedText(h.console, 71, 2, 8), "00:03:19");
    EXPECT_EQ(h.time.Now().hour, 0);  // the system's own clock was not set
    EXPECT_EQ(h.time.Now().second, 0);
    EXPECT_EQ(h.time.Now().minute, 2);
}

TEST(RunGame, AQuitRequestEndsItAsEndDoes) {
    testing::WorldGame w;
    WritePackedWorld(w.files, w.dir.Dir(), "LOGO");
    testing::GameHarness& h = w.h;
    h.console.Key(' ').Key('\r').Type("seb la").Quit();
    EXPECT_EQ(RunGame(*h.game), 0);
    EXPECT_EQ(h.console.ClosingLines(), ExpectedClosingLines());

    testing::GameHarness noKeys(
        TimeOfDay{10, 50, 0, 0},
        w.dir.Dir());  // a script that runs out (at the intro) ends the same way
    EXPECT_EQ(RunGame(*noKeys.game), 0);
    EXPECT_TRUE(noKeys.console.Finished());
}

}  // namespace
}  // namespace vartomel

namespace vartomel {
namespace {

std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ShippedFiles() {
    std::vector<std::string> names = {"data.cfg", "logo.kpf"};
    for (std::string_view name : testing::kWorldFileStems)
        names.push_back(std::string(name) + ".kpf");
    return Sorted(names);
}

// A run leaves the files it found and the lock file, which it never deletes:
// deleting it could let a game that opened it meanwhile lock a file no
// longer there while a third locks a new one.
std::vector<std::string> FilesAfterARun() {
    std::vector<std::string> names = ShippedFiles();
    names.push_back("vartomel.lock");
    return Sorted(names);
}

struct PackedRun : ::testing::Test {
    PackedRun() { WritePackedWorld(w.files, w.dir.Dir(), "LOGO"); }
    int Run() { return RunGame(*w.h.game); }
    testing::WorldGame w;
};

TEST_F(PackedRun, LeavesOnlyThePackedWorldBehind) {
    w.h.console.Key(' ').Key('\r').Type("o\r").Type("end\r");
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(FilesIn(w.dir.Path()), FilesAfterARun());
}

TEST_F(PackedRun, ASaveMadeDuringTheRunIsPackedAtExitAndUnpackedAtTheNextStart) {
    // Stands in for saving: copies the working files to the save set.
    GameHandlers handlers = DefaultGameHandlers();
    handlers.savePosition = [](Game& g) {
        const std::string& d = g.DataDir;
        for (auto [from, to] : {std::pair{"hra", "save"},
                                {"gerhra", "saveg"},
                                {"predh", "preds"},
                                {"hlemh", "hlems"}})
            CopyFileBytes(d + from + ".dta", d + to + ".dta");
    };
    w.game().handlers = &handlers;
    w.h.console.Key(' ').Key('\r').Type("save\r").Type("end\r");
    EXPECT_EQ(Run(), 0);
    std::vector<std::string> expected = FilesAfterARun();
    for (const char* name :
         {"datasave.cfg", "datasave.wld", "save.kpf", "saveg.kpf", "preds.kpf", "hlems.kpf"})
        expected.push_back(name);
    EXPECT_EQ(FilesIn(w.dir.Path()), Sorted(expected));

    // The next run unpacks the save set beside the world, byte for byte.
    testing::GameHarness next(TimeOfDay{10, 50, 0, 0}, w.dir.Dir());
    std::vector<unsigned char> save, lokace;
    GameHandlers peek = DefaultGameHandlers();
    peek.lookAround = [&](Game& g) {
        save = w.dir.Read("save.dta");
        lokace = w.dir.Read("lokace.dta");
        LookAround(g);
    };
    next.game->handlers = &peek;
    next.console.Key(' ').Key('\r').Type("end\r");
    { EXPECT_EQ(RunGame(*next.game), 0); }
    // Nothing moved before the save, so the saved locations are the world's own.
    EXPECT_EQ(save.size(), w.files.locations.size() * sizeof(LocationRecord));
    EXPECT_EQ(save, lokace);
    EXPECT_EQ(FilesIn(w.dir.Path()), Sorted(expected));
}

// Every file of the directory with its bytes and modification time.
std::map<std::string, std::pair<std::vector<unsigned char>, std::filesystem::file_time_type>>
DirectoryState(const testing::TempDir& dir) {
    std::map<std::string, std::pair<std::vector<unsigned char>, std::filesystem::file_time_type>>
        state;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        state[name] = {dir.Read(name), entry.last_write_time()};
    }
    return state;
}

TEST_F(PackedRun, ASecondGameInTheSameDirectoryIsRefusedAndTouchesNoFile) {
    // While the first game plays, a second one starts in its directory.
    GameHandlers handlers = DefaultGameHandlers();
    bool refused = false;
    handlers.lookAround = [&](Game& g) {
        LookAround(g);
        if (refused) return;
        const auto before = DirectoryState(w.dir);
        testing::GameHarness second(TimeOfDay{10, 50, 0, 0}, w.dir.Dir());
        second.console.Key(' ').Key('\r').Type("end\r");
        try {
            RunGame(*second.game);
        } catch (const DataDirectoryInUse& error) {
            refused = true;
            EXPECT_NE(std::string(error.what()).find(w.dir.Dir()), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(DirectoryState(w.dir), before);
        EXPECT_EQ(second.console.StepsLeft(), 6u);  // it showed nothing and read no key
        EXPECT_FALSE(second.console.Finished());
    };
    w.game().handlers = &handlers;
    w.h.console.Key(' ').Key('\r').Type("o\r").Type("end\r");
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(refused);
    // The first game went on to its end and left what a run leaves.
    EXPECT_EQ(w.h.console.ClosingLines(), ExpectedClosingLines());
    EXPECT_EQ(FilesIn(w.dir.Path()), FilesAfterARun());

    // Once it has ended, the directory is free again.
    testing::GameHarness later(TimeOfDay{10, 50, 0, 0}, w.dir.Dir());
    later.console.Key(' ').Key('\r').Type("end\r");
    EXPECT_EQ(RunGame(*later.game), 0);
}

TEST_F(PackedRun, AReplacementOfTheSaveSetThatACrashCutShortIsFinishedBeforeUnpacking) {
    // A packed save, then a later one cut short after its commit marker was written.
    // Each plain save file is the world's file it saves, marked in a text
    // (the hero and the item table are left as they are), so that it holds a
    // position of this world.
    auto plainSave = [&](DataFile saved, const std::string& mark) {
        const DataFile base = EntryOf(EntryOf(saved).copyOf).copyOf;
        const auto world = WorldFileBytes(w.files, base);
        std::vector<unsigned char> plain(world.begin(), world.end());
        // The first location's description, the first creature's text.
        const bool text = saved == DataFile::kSavedLocations || saved == DataFile::kSavedCreatures;
        const std::size_t at =
            saved == DataFile::kSavedLocations ? offsetof(LocationRecord, description) : 0;
        if (text && plain.size() >= at + mark.size())
            std::copy(mark.begin(), mark.end(), plain.begin() + static_cast<std::ptrdiff_t>(at));
        return plain;
    };
    auto packSave = [&](const std::string& mark) {
        for (const DataFile saved : kSaveSet)
            w.dir.Write(std::string(NameOf(saved)), plainSave(saved, mark));
        PackingState state;
        PackSaveSet(state, w.dir.Dir());
    };
    std::vector<std::string> packed = {"datasave.cfg", "datasave.wld"};
    for (std::string_view stem : testing::kSaveFileStems)
        packed.push_back(std::string(stem) + ".kpf");
    packSave("new");
    std::map<std::string, std::vector<unsigned char>> next;
    for (const std::string& name : packed) next[name] = w.dir.Read(name);
    packSave("old");
    for (const auto& [name, bytes] : next) w.dir.Write(name + ".tmp", bytes);
    w.dir.Write("datasave.cfg.commit", {});
    // And plain save files of the killed run, which do not count.
    for (std::string_view stem : testing::kSaveFileStems)
        w.dir.Write(std::string(stem) + ".dta", {'h', 'a', 'l', 'f'});

    std::vector<unsigned char> unpacked;
    GameHandlers peek = DefaultGameHandlers();
    peek.lookAround = [&](Game& g) {
        unpacked = w.dir.Read("save.dta");
        LookAround(g);
    };
    w.game().handlers = &peek;
    w.h.console.Key(' ').Key('\r').Type("end\r");
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(unpacked, plainSave(DataFile::kSavedLocations, "new"));
    std::vector<std::string> expected = FilesAfterARun();
    expected.insert(expected.end(), packed.begin(), packed.end());
    EXPECT_EQ(FilesIn(w.dir.Path()), Sorted(expected));
}

TEST_F(PackedRun, AMissingPackedWorldFileIsRuntimeError2NamingIt) {
    std::filesystem::remove(w.dir.File("lokace.kpf"));
    w.h.console.Key(' ');
    testing::ExpectRuntimeError(kFileNotFound, "lokace.kpf", [&] { Run(); });
}

TEST_F(PackedRun, UnpackingListsEveryFileUnderItsHeading) {
    Display& display = w.h.game->display;
    ScreenFileSetReport report(display);
    std::vector<std::string> rows;
    PackingState state;
    UnpackStartFiles(state, w.dir.Dir(), report);
    for (int row = 1; row <= 14; ++row) {
        std::string text = display.screen.Text(1, row, 80);
        text.erase(text.find_last_not_of(' ') + 1);
        rows.push_back(text);
    }
    EXPECT_EQ(rows[0], "Dekompresuji soubory");
    EXPECT_EQ(display.screen.Cell(1, 1).attribute, 0x8F);
    for (std::size_t i = 0; i < testing::kWorldFileStems.size(); ++i)
        EXPECT_EQ(rows[i + 1], std::string(testing::kWorldFileStems[i]) + ".dta");
    EXPECT_EQ(display.screen.Cell(1, 2).attribute, 0x0F);
}

}  // namespace
}  // namespace vartomel

namespace vartomel {
namespace {

using FileBytes = std::map<std::string, std::vector<unsigned char>>;

// A world of one place with a word of its own, so that two builds differ;
// the second is larger, a world of two places.
WorldFiles PlaceWorld(const std::string& word, bool twoPlaces = false) {
    WorldFiles w = testing::SmallWorld();
    SetText(w.Location(1).description, kDescriptionSize, "Jsi v " + word + ".");
    if (twoPlaces) {
        SetText(w.Location(2).description, kDescriptionSize, "Jsi jinde.");
        w.Location(1).exits[0] = 2;
    }
    return w;
}

// Plays the packed world in dir: past the logo and the intro, the keys
// given, END; what the run said.
std::vector<std::string> Play(const std::string& dir, const std::string& keys, bool save = false) {
    testing::GameHarness h(TimeOfDay{10, 50, 0, 0}, dir);
    testing::RecordingTranscript transcript;
    h.game->display.transcript = &transcript;
    h.console.Key(' ').Key('\r');
    if (save) h.console.Extended(scan::kF2);
    h.console.Type(keys).Type("end\r");
    EXPECT_EQ(RunGame(*h.game), 0);
    return transcript.entries;
}

// The packed save set's files that are in dir, with their bytes.
FileBytes SaveSetIn(const testing::TempDir& dir) {
    FileBytes files;
    for (const std::string& name : PackedSaveSetNames())
        if (std::filesystem::exists(dir.File(name))) files[name] = dir.Read(name);
    return files;
}

std::vector<std::string> SetAsideFolders(const testing::TempDir& dir) {
    std::vector<std::string> folders;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (entry.is_directory()) folders.push_back(entry.path().filename().string());
    return folders;
}

FileBytes FolderFiles(const std::filesystem::path& folder) {
    FileBytes files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in),
                                                   std::istreambuf_iterator<char>()};
    }
    return files;
}

bool Said(const std::vector<std::string>& transcript, const std::string& entry) {
    return std::find(transcript.begin(), transcript.end(), entry) != transcript.end();
}

TEST(SetAsideSaveSet, ASetThatCannotBeLoadedIsMovedAsideWholeAndTheGameStartsFresh) {
    struct Case {
        const char* name;
        std::function<void(testing::TempDir& dir)> damage;
    };
    // A save of the same world, made by a game.
    auto saveIn = [](const testing::TempDir& dir, const WorldFiles& world) {
        WritePackedWorld(world, dir.Dir(), "LOGO");
        Play(dir.Dir(), "", /*save=*/true);
    };
    // Replaces the save set in dir with one made in another world.
    auto saveOf = [&](const WorldFiles& other) {
        return [&, other](testing::TempDir& dir) {
            testing::TempDir elsewhere;
            saveIn(elsewhere, other);
            for (const std::string& name : PackedSaveSetNames())
                std::filesystem::remove(dir.File(name));
            for (const auto& [name, bytes] : SaveSetIn(elsewhere)) dir.Write(name, bytes);
        };
    };
    auto cut = [](const char* name) {
        return [name](testing::TempDir& dir) {
            std::vector<unsigned char> bytes = dir.Read(name);
            bytes.resize(bytes.size() / 2);
            dir.Write(name, bytes);
        };
    };
    auto remove = [](const char* name) {
        return [name](testing::TempDir& dir) { std::filesystem::remove(dir.File(name)); };
    };
    auto write = [](const char* name, std::vector<unsigned char> bytes) {
        return [name, bytes](testing::TempDir& dir) { dir.Write(name, bytes); };
    };
    std::vector<unsigned char> random(200);
    for (std::size_t i = 0; i < random.size(); ++i)
        random[i] = static_cast<unsigned char>((i * 151 + 7) % 256);
    const Case cases[] = {
        {"save.kpf cut short", cut("save.kpf")},
        {"saveg.kpf missing", remove("saveg.kpf")},
        {"save.kpf missing", remove("save.kpf")},
        {"datasave.cfg random", write("datasave.cfg", random)},
        {"datasave.cfg empty", write("datasave.cfg", {})},
        {"datasave.cfg missing", remove("datasave.cfg")},
        {"the fingerprint damaged", write("datasave.wld", {'x', '\n'})},
        {"a save of an older build of this world", saveOf(PlaceWorld("lese"))},
        {"a save of another world", saveOf(PlaceWorld("lese", /*twoPlaces=*/true))},
        {"a save of another world without a fingerprint",
         [&](testing::TempDir& dir) {
             saveOf(PlaceWorld("lese", true))(dir);
             std::filesystem::remove(dir.File("datasave.wld"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        saveIn(dir, PlaceWorld("poli"));
        c.damage(dir);
        const FileBytes set = SaveSetIn(dir);

        const auto said = Play(dir.Dir(), "load\r");
        // Moved aside whole, every file as it was, and nothing of it left.
        const std::vector<std::string> folders = SetAsideFolders(dir);
        ASSERT_EQ(folders.size(), 1u);
        EXPECT_TRUE(folders[0].starts_with("save-set-") && folders[0].ends_with(".bad") &&
                    folders[0].size() == std::string("save-set-20261225-093000.bad").size())
            << folders[0];
        EXPECT_EQ(FolderFiles(dir.Path() / folders[0]), set);
        EXPECT_TRUE(SaveSetIn(dir).empty());
        // The player was told, the game started fresh, with the intro, and
        // LOAD finds no position.
        EXPECT_TRUE(Said(
            said, "prompt: " + std::string(TodaysText(EngineText::kSaveSetAside)) + folders[0]));
        EXPECT_TRUE(Said(said, "message: Vitej."));
        EXPECT_TRUE(Said(said, "prompt: " + std::string(TodaysText(EngineText::kNoPosition))));
        // A later run finds no save and sets nothing more aside.
        Play(dir.Dir(), "");
        EXPECT_EQ(SetAsideFolders(dir).size(), 1u);
    }
}

TEST(SetAsideSaveSet, ASaveOfThisWorldLoadsWithOrWithoutItsFingerprint) {
    for (const bool fingerprint : {true, false}) {
        SCOPED_TRACE(fingerprint ? "with its fingerprint" : "as an earlier build wrote it");
        testing::TempDir dir;
        WritePackedWorld(PlaceWorld("poli", true), dir.Dir(), "LOGO");
        // Saved in the second place.
        {
            testing::GameHarness h(TimeOfDay{10, 50, 0, 0}, dir.Dir());
            h.console.Key(' ').Key('\r').Type("s\r").Extended(scan::kF2).Type("end\r");
            EXPECT_EQ(RunGame(*h.game), 0);
        }
        if (!fingerprint) std::filesystem::remove(dir.File("datasave.wld"));
        const auto said = Play(dir.Dir(), "load\r");
        EXPECT_TRUE(SetAsideFolders(dir).empty());
        EXPECT_FALSE(Said(said, "prompt: " + std::string(TodaysText(EngineText::kNoPosition))));
        EXPECT_TRUE(Said(said, "message: Jsi jinde."));  // where the fresh game is not
        // The exit packs it again, now with the fingerprint.
        EXPECT_TRUE(std::filesystem::exists(dir.File("datasave.wld")));
    }
}

TEST(SetAsideSaveSet, TheFolderGetsANameOfItsOwn) {
    testing::TempDir dir;
    std::tm now{};
    now.tm_year = 2026 - 1900;
    now.tm_mon = 11;
    now.tm_mday = 25;
    now.tm_hour = 9;
    now.tm_min = 5;
    now.tm_sec = 7;
    EXPECT_EQ(SetAsideFolderName(now), "save-set-20261225-090507.bad");
    for (const char* expected : {"save-set-20261225-090507.bad", "save-set-20261225-090507-2.bad",
                                 "save-set-20261225-090507-3.bad"}) {
        dir.Write("save.kpf", {'s'});
        EXPECT_EQ(SetAsideSaveSet(dir.Dir(), now), expected);
        EXPECT_EQ(FolderFiles(dir.Path() / expected), (FileBytes{{"save.kpf", {'s'}}}));
    }
}

#ifdef VARTOMEL_FAULT_INJECTION
TEST(SetAsideSaveSet, AFolderThatNothingCouldBeMovedIntoIsRemovedAgain) {
    testing::TempDir dir;
    dir.Write("save.kpf", {'s'});
    // The calls: the folder made, save.kpf looked for, save.kpf moved.
    fault_injection::Arm(3, fault_injection::Fault::kFail, EACCES);
    testing::ExpectRuntimeError(kAccessDenied, "save.kpf",
                                [&] { SetAsideSaveSet(dir.Dir(), LocalTimeNow()); });
    fault_injection::Disarm();
    EXPECT_TRUE(SetAsideFolders(dir).empty());
    EXPECT_EQ(dir.Read("save.kpf"), std::vector<unsigned char>{'s'});
}
#endif

}  // namespace
}  // namespace vartomel

// A world folder with a symlink, a FIFO or a directory at the name of a file
// the game opens: the game refuses it with runtime error 5 naming the file
// when it starts, before the logo, and writes nothing outside the folder.
// At a name of the saved position, the set goes aside whole and the game
// starts fresh. A hard link there is a regular file: the game plays, and
// never writes the file it leads to.

#include "tests/support/planted_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "compile/packed_world.hpp"
#include "game/startup.hpp"
#include "packing/data_file_table.hpp"
#include "packing/engine_texts.hpp"
#include "packing/save_set_aside.hpp"
#include "platform/runtime_error.hpp"
#include "screen/keyboard.hpp"
#include "tests/support/recording_transcript.hpp"
#include "tests/support/runtime_errors.hpp"
#include "tests/support/world_game.hpp"

namespace vartomel {
namespace {

namespace fs = std::filesystem;

// Every file a game reads or writes from its start to END, HELP and the
// closing lines included, when there is no saved position: the packed
// world, its plain files, the working copies, the logo, the help, the
// world's closing lines and the lock.
std::vector<std::string> FilesOfARun() {
    std::vector<std::string> names;
    for (const DataFileEntry& entry : kDataFiles) {
        if (entry.set == FileSet::kWorld) names.push_back(PackedName(entry.file));
        if (entry.set == FileSet::kWorld || entry.role == FileRole::kWorking ||
            entry.role == FileRole::kScreenText || entry.file == DataFile::kWorldRunTable ||
            entry.file == DataFile::kLock)
            names.emplace_back(entry.name);
    }
    return names;
}

TEST(PlantedFiles, TheGameRefusesAnythingButARegularFileAtEachNameAtItsStart) {
    for (const std::string& name : FilesOfARun()) {
        for (const testing::Plant plant : testing::kEveryPlant) {
            SCOPED_TRACE(name + " is " + testing::NameOf(plant));
            testing::WorldGame w;
            WritePackedWorld(w.files, w.dir.Dir(), "LOGO");
            WriteHelpText(w.dir.Dir(), "Pomoc.");
            testing::PlantedFile planted(w.dir, name, plant);
            w.h.console.Key(' ').Key('\r').Type("help\r").Key(' ').Type("end\r");
            const std::size_t keys = w.h.console.StepsLeft();
            testing::ExpectRuntimeError(kAccessDenied, name, [&] { RunGame(*w.h.game); });
            EXPECT_TRUE(planted.OutsideUnchanged());
            // Refused before the logo waited for its key, and before a
            // plain file was unpacked.
            EXPECT_EQ(w.h.console.StepsLeft(), keys);
            for (const DataFile file : kWorldSet) {
                const std::string plain(NameOf(file));
                if (plain != name) {
                    EXPECT_FALSE(fs::exists(w.dir.File(plain))) << plain;
                }
            }
        }
    }
}

std::vector<std::string> FoldersIn(const testing::TempDir& dir) {
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        if (entry.is_directory() && entry.path().filename().string().starts_with("save-set-"))
            folders.push_back(entry.path().filename().string());
    return folders;
}

// Plays the game in dir to END after the keys given; what it said.
std::vector<std::string> Play(const testing::TempDir& dir, bool save) {
    testing::GameHarness h(TimeOfDay{10, 50, 0, 0}, dir.Dir());
    testing::RecordingTranscript transcript;
    h.game->display.transcript = &transcript;
    h.console.Key(' ').Key('\r');
    if (save) h.console.Extended(scan::kF2);
    h.console.Type("end\r");
    EXPECT_EQ(RunGame(*h.game), 0);
    return transcript.entries;
}

TEST(PlantedFiles, ASavedPositionWithAnythingButARegularFileGoesAsideWhole) {
    for (const std::string& name : PackedSaveSetNames()) {
        for (const testing::Plant plant : testing::kEveryPlant) {
            SCOPED_TRACE(name + " is " + testing::NameOf(plant));
            testing::TempDir dir;
            WritePackedWorld(testing::SmallWorld(), dir.Dir(), "LOGO");
            Play(dir, /*save=*/true);
            testing::PlantedFile planted(dir, name, plant);
            const fs::file_type kind = fs::symlink_status(dir.File(name)).type();

            const std::vector<std::string> said = Play(dir, false);
            // Moved aside as it was, with the rest of the set, never
            // opened or followed; nothing of the set is left.
            const std::vector<std::string> folders = FoldersIn(dir);
            ASSERT_EQ(folders.size(), 1u);
            const fs::path folder = dir.Path() / folders[0];
            EXPECT_EQ(fs::symlink_status(folder / name).type(), kind);
            for (const std::string& member : PackedSaveSetNames()) {
                EXPECT_FALSE(fs::exists(fs::symlink_status(dir.File(member)))) << member;
                EXPECT_TRUE(fs::exists(fs::symlink_status(folder / member))) << member;
            }
            EXPECT_NE(std::find(said.begin(), said.end(),
                                "prompt: " + std::string(TodaysText(EngineText::kSaveSetAside)) +
                                    folders[0]),
                      said.end());
            EXPECT_TRUE(planted.OutsideUnchanged());
            // The next start finds nothing to set aside.
            Play(dir, false);
            EXPECT_EQ(FoldersIn(dir).size(), 1u);
        }
    }
}

// A folder as a game leaves it after a save: the packed world with its
// logo, help, closing lines and texts, the packed save set and the lock.
void WriteSavedWorldFolder(testing::WorldGame& w) {
    WritePackedWorld(w.files, w.dir.Dir(), "LOGO");
    WriteHelpText(w.dir.Dir(), "Napoveda.");
    w.dir.Write(std::string(NameOf(DataFile::kClosing)), {'K', 'o', 'n', 'e', 'c'});
    w.dir.Write(std::string(NameOf(DataFile::kTexts)), {'d', 'e', 'm', 'o', '=', 'X'});
    w.h.console.Key(' ').Key('\r').Type("save\r").Type("end\r");
    ASSERT_EQ(RunGame(*w.h.game), 0);
}

TEST(PlantedFiles, AHardLinkAtAnyNameNeverHasTheFileItLeadsToWrittenByTheGame) {
    testing::WorldGame saved;
    WriteSavedWorldFolder(saved);
    for (const std::string& name : testing::EveryNameInAWorldFolder()) {
        SCOPED_TRACE(name + " is " + testing::NameOf(testing::Plant::kHardLink));
        testing::TempDir dir;
        for (const auto& entry : std::filesystem::directory_iterator(saved.dir.Path()))
            std::filesystem::copy_file(entry.path(), dir.Path() / entry.path().filename());
        testing::PlantedFile planted(dir, name, testing::Plant::kHardLink);
        // The start (the saved position unpacked), a save, a new game, a
        // load, another save and the exit.
        testing::GameHarness h(TimeOfDay{10, 50, 0, 0}, dir.Dir());
        h.console.Key(' ').Key('\r').Type("save\r").Type("newgame\r").Key('\r');
        h.console.Type("load\r").Type("save\r").Type("end\r");
        EXPECT_EQ(RunGame(*h.game), 0);
        EXPECT_TRUE(planted.OutsideUnchanged());
    }
}

}  // namespace
}  // namespace vartomel

// A world folder with a symlink, a FIFO or a directory at the name of a file
// the game opens: the game refuses it with runtime error 5 naming the file,
// at once, and writes nothing outside the folder. A hard link there is a
// regular file: the game plays, and never writes the file it leads to.

#include "tests/support/planted_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "authoring/packed_world.hpp"
#include "game/startup.hpp"
#include "packing/data_file_table.hpp"
#include "platform/runtime_error.hpp"
#include "tests/support/runtime_errors.hpp"
#include "tests/support/world_game.hpp"

namespace vartomel {
namespace {

// Every file a game reads or writes from its start to END when there is no
// saved position: the packed world, its plain files, the working copies,
// the logo and the lock.
std::vector<std::string> FilesOfARun() {
    std::vector<std::string> names;
    for (const DataFileEntry& entry : kDataFiles) {
        if (entry.set == FileSet::kWorld) names.push_back(PackedName(entry.file));
        if (entry.set == FileSet::kWorld || entry.role == FileRole::kWorking ||
            entry.file == DataFile::kWorldRunTable || entry.file == DataFile::kLogo ||
            entry.file == DataFile::kLock)
            names.emplace_back(entry.name);
    }
    return names;
}

TEST(PlantedFiles, TheGameRefusesAnythingButARegularFileAtEachNameAndWritesNothingOutside) {
    for (const std::string& name : FilesOfARun()) {
        for (const testing::Plant plant : testing::kEveryPlant) {
            SCOPED_TRACE(name + " is " + testing::NameOf(plant));
            testing::WorldGame w;
            WritePackedWorld(w.files, w.dir.Dir(), "LOGO");
            testing::PlantedFile planted(w.dir, name, plant);
            w.h.console.Key(' ').Key('\r').Type("o\r").Type("end\r");
            testing::ExpectRuntimeError(kAccessDenied, name, [&] { RunGame(*w.h.game); });
            EXPECT_TRUE(planted.OutsideUnchanged());
        }
    }
}

// A folder as a game leaves it after a save: the packed world with its
// logo, help and closing lines, the packed save set and the lock.
void WriteSavedWorldFolder(testing::WorldGame& w) {
    WritePackedWorld(w.files, w.dir.Dir(), "LOGO");
    WriteHelpText(w.dir.Dir(), "Napoveda.");
    w.dir.Write(std::string(NameOf(DataFile::kClosing)), {'K', 'o', 'n', 'e', 'c'});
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

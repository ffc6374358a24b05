// A world folder with a symlink, a FIFO or a directory at the name of a file
// the game opens: the game refuses it with runtime error 5 naming the file,
// at once, and writes nothing outside the folder.

#include "tests/support/planted_files.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vartomel

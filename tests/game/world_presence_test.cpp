// The player's copy of an installed world: brought up to date at every
// start, a saved position left alone.

#include "game/world_presence.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "packing/data_file_table.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel {
namespace {

using Bytes = std::vector<unsigned char>;

// An installed world: each packed file, the table, the help and the closing
// lines hold a byte of their own.
void WriteInstalled(const testing::TempDir& dir, unsigned char mark) {
    unsigned char n = 0;
    for (const DataFile file : kWorldSet) dir.Write(PackedName(file), {mark, ++n});
    dir.Write(std::string(NameOf(DataFile::kWorldRunTable)), {mark, 100});
    dir.Write(std::string(NameOf(DataFile::kHelp)), {mark, 101});
    dir.Write(std::string(NameOf(DataFile::kClosing)), {mark, 102});
}

std::vector<std::string> ShippedNames() {
    std::vector<std::string> names;
    for (const DataFile file : kWorldSet) names.push_back(PackedName(file));
    for (const DataFile file : {DataFile::kWorldRunTable, DataFile::kHelp, DataFile::kClosing})
        names.emplace_back(NameOf(file));
    return names;
}

TEST(WorldPresence, ThePlayersCopyFollowsTheInstalledWorldAndKeepsItsSave) {
    testing::TempDir installed, copy;
    const std::string save = PackedName(kSaveSet[0]);
    const auto expectSame = [&] {
        for (const std::string& name : ShippedNames())
            EXPECT_EQ(copy.Read(name), installed.Read(name)) << name;
        EXPECT_FALSE(std::filesystem::exists(copy.File(ShippedNames()[0] + ".tmp")));
    };

    // The first start copies everything.
    WriteInstalled(installed, 1);
    RefreshShippedWorld(installed.Dir(), copy.Dir());
    expectSame();
    copy.Write(save, {9});

    // A copy cut short (a packed file and the table missing) is completed.
    std::filesystem::remove(copy.File(ShippedNames()[2]));
    std::filesystem::remove(copy.File(std::string(NameOf(DataFile::kWorldRunTable))));
    RefreshShippedWorld(installed.Dir(), copy.Dir());
    expectSame();

    // A newer installed world without closing lines replaces the old one.
    WriteInstalled(installed, 2);
    std::filesystem::remove(installed.File(std::string(NameOf(DataFile::kClosing))));
    RefreshShippedWorld(installed.Dir(), copy.Dir());
    for (const std::string& name : ShippedNames()) {
        if (name == NameOf(DataFile::kClosing))
            EXPECT_FALSE(std::filesystem::exists(copy.File(name)));
        else
            EXPECT_EQ(copy.Read(name), installed.Read(name)) << name;
    }
    EXPECT_EQ(copy.Read(save), Bytes{9});
}

}  // namespace
}  // namespace vartomel

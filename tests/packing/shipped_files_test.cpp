// The two shipments are exactly what lies in a folder between games: a
// world as it ships, then the same folder after a game saved in it.

#include "packing/shipped_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "compile/packed_world.hpp"
#include "game/startup.hpp"
#include "platform/console.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel {
namespace {

std::set<std::string> Listing(const testing::TempDir& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.insert(entry.path().filename().string());
    return names;
}

std::set<std::string> NamesOf(std::initializer_list<Shipment> shipments) {
    std::set<std::string> names;
    for (const Shipment shipment : shipments)
        for (const ShippedFile& file : ShippedFiles(shipment)) names.insert(file.name);
    return names;
}

TEST(ShippedFiles, AreWhatAFolderHoldsBetweenGames) {
    testing::TempDir dir;
    WorldFiles world;
    world.Location(1);
    world.Intro("Vitej.");
    WritePackedWorld(world, dir.Dir(), "LOGO");
    WriteHelpText(dir.Dir(), "Pomoc.");
    std::filesystem::copy_file(dir.File("help.txt"),
                               dir.File(std::string(NameOf(DataFile::kClosing))));
    dir.Write(std::string(NameOf(DataFile::kTexts)), {'d', 'e', 'm', 'o', '=', 'X'});
    EXPECT_EQ(Listing(dir), NamesOf({Shipment::kWorld}));

    {
        testing::GameHarness h(TimeOfDay{10, 0, 0, 0}, dir.Dir());
        h.console.Key(' ').Key('\r').Extended(scan::kF2).Type("end\r");
        ASSERT_EQ(RunGame(*h.game), 0);
    }
    std::set<std::string> expected = NamesOf({Shipment::kWorld, Shipment::kSavedPosition});
    expected.insert(std::string(NameOf(DataFile::kLock)));
    EXPECT_EQ(Listing(dir), expected);

    // The shipments do not overlap, and a name is the packed one for a set member.
    for (const ShippedFile& file : ShippedFiles(Shipment::kWorld))
        EXPECT_FALSE(IsShippedWith(Shipment::kSavedPosition, file.file)) << file.name;
    EXPECT_EQ(ShippedName(DataFile::kBaseLocations), PackedName(DataFile::kBaseLocations));
}

}  // namespace
}  // namespace vartomel

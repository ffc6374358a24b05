#include "compile/world_files.hpp"

#include <gtest/gtest.h>

#include "platform/runtime_error.hpp"
#include "tests/support/runtime_errors.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel {
namespace {

WorldFiles Sample() {
    WorldFiles w;
    SetText(w.Location(2).description, kDescriptionSize, "Jeskyne.");
    w.Location(1).exits[0] = 2;
    w.Item(3, "Lano");
    w.items.reserved[7] = 0x5A;  // bytes the game never reads travel too
    w.AddCreature("VLK", 2, "Zly vlk.");
    SetTextRecord(w.takeTexts, 2, "Bereš lano.");
    SetTextRecord(w.refusalTexts, 0, "Tudy ne.");
    w.itemDeathTexts.resize(3);
    w.Intro("Vitej.");
    return w;
}

TEST(WorldFiles, WhatIsWrittenReadsBackByteForByte) {
    testing::TempDir first, second;
    const WorldFiles w = Sample();
    w.WriteTo(first.Dir());
    const WorldFiles back = WorldFiles::ReadFrom(first.Dir());
    back.WriteTo(second.Dir());
    for (const DataFile file : kWorldSet) {
        const std::string name(NameOf(file));
        EXPECT_EQ(first.Read(name), second.Read(name)) << name;
        const auto bytes = WorldFileBytes(w, file);
        EXPECT_EQ(first.Read(name), std::vector<unsigned char>(bytes.begin(), bytes.end())) << name;
    }
    EXPECT_EQ(back.locations.size(), 2u);
    EXPECT_EQ(back.creatures.at(0).location.Get(), 2);
}

TEST(WorldFiles, AFileThatIsNoWholeNumberOfRecordsIsAReadError) {
    testing::TempDir dir;
    Sample().WriteTo(dir.Dir());
    for (const DataFile file : {DataFile::kBaseLocations, DataFile::kBaseHero}) {
        const std::string name(NameOf(file));
        std::vector<unsigned char> bytes = dir.Read(name);
        bytes.push_back(1);
        dir.Write(name, bytes);
        SCOPED_TRACE(name);
        testing::ExpectRuntimeError(kDiskReadError, dir.File(name),
                                    [&] { WorldFiles::ReadFrom(dir.Dir()); });
        bytes.pop_back();
        dir.Write(name, bytes);
    }
}

TEST(WorldFiles, ALocationNumberBelowOneIsRefused) {
    WorldFiles w;
    for (const int number : {0, -3, 40000})
        EXPECT_THROW(w.Location(number), std::out_of_range) << number;
    EXPECT_TRUE(w.locations.empty());
}

TEST(WorldFiles, AnItemNumberOutsideTheTableNamesTheBaseItemFile) {
    WorldFiles w;
    testing::ExpectRuntimeError(kRangeCheckError, "pred.dta", [&] { w.Item(501, "Nic"); });
}

}  // namespace
}  // namespace vartomel

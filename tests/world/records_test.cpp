#include <gtest/gtest.h>

#include <cstring>

#include "compile/world_files.hpp"
#include "platform/runtime_error.hpp"
#include "tests/support/runtime_errors.hpp"
#include "tests/support/temp_dir.hpp"
#include "world/packed_list.hpp"
#include "world/record_access.hpp"

namespace vartomel {
namespace {

// The bytes of a record as they go to its file.
template <typename Record>
const std::uint8_t* Bytes(const Record& record) {
    // The pointer looks into the record itself, so it is valid only while that record lives.
    return reinterpret_cast<const std::uint8_t*>(&record);
}
std::int16_t WordAt(const std::uint8_t* bytes, std::size_t offset) {
    // The low byte comes first. The cast to 16 bits brings the sign back: FF FF becomes -1.
    return static_cast<std::int16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// An offset is the start of the array, plus index times entry size, plus the field's place in the
// entry. For barriers[9].refusalText that is 5250 + 9 * 4 + 2 = 5288.
TEST(Records, LocationFieldsLieAtTheirOffsetsLittleEndian) {
    LocationRecord l{};
    l.number = 7;
    l.exits[3] = -1;
    l.items[1] = 300;
    l.examineReveals[1].countdown = 3;
    l.examineTriggers[0].templateLocation = 9;
    l.useReveals[19].revealedItem = 11;
    l.useTriggers[0].target = 12;
    l.localVerbs[1].Set("TANC");
    l.usableItems[99] = 13;
    l.localVerbItems[9] = 14;
    l.dangers[0].deathText = 15;
    l.creatureNames[49].Set("VLK");
    l.takeTriggers[19].item = 16;
    l.barriers[9].refusalText = -17;
    const std::uint8_t* b = Bytes(l);
    struct Word {
        std::size_t offset;
        std::int16_t value;
    } words[] = {{0, 7},
                 {8, -1},
                 {2010 + 2, 300},
                 {2210 + 6 + 4, 3},
                 {2330 + 4, 9},
                 {2450 + 19 * 4 + 2, 11},
                 {2530 + 2, 12},
                 {2960 + 99 * 2, 13},
                 {3160 + 9 * 2, 14},
                 {3180 + 2, 15},
                 {5130 + 19 * 6, 16},
                 {5250 + 9 * 4 + 2, -17}};
    for (const Word& w : words) EXPECT_EQ(WordAt(b, w.offset), w.value) << w.offset;
    EXPECT_EQ(b[8], 0xFF);
    // 300 is 0x012C, so its first byte must be 0x2C.
    EXPECT_EQ(b[2010 + 2], 300 & 0xFF);
    // A name takes 31 bytes, a length byte and then up to 30 characters, so the second verb starts
    // 31 bytes after the first.
    EXPECT_EQ(b[2650 + 31], 4);
    EXPECT_EQ(std::memcmp(b + 2650 + 32, "TANC", 4), 0);
    EXPECT_EQ(b[3580 + 49 * 31], 3);
}

// The offsets follow from the sizes before them: 500 names of 31 bytes end at 15500, where the
// takeable flags begin, and 500 carried words put the hero's location at byte 1000.
TEST(Records, ItemHeroAndCreatureFieldsLieAtTheirOffsets) {
    ItemTable t{};
    t.names[499].Set("Lano");
    t.takeable[1] = 1;
    t.unlisted[499] = 1;
    t.takeKills[2] = 1;
    t.useKills[499] = -2;
    t.examineStage[0] = 3;
    t.useStage[499] = 5;
    const std::uint8_t* b = Bytes(t);
    EXPECT_EQ(b[31 * 499], 4);
    EXPECT_EQ(b[15500 + 1], 1);
    EXPECT_EQ(b[17000 + 499], 1);
    EXPECT_EQ(WordAt(b, 19500 + 4), 1);
    EXPECT_EQ(WordAt(b, 21500 + 998), -2);
    EXPECT_EQ(b[22500], 3);
    EXPECT_EQ(b[23499], 5);

    HeroRecord h{};
    h.carried[499] = 42;
    h.location = 3;
    EXPECT_EQ(WordAt(Bytes(h), 998), 42);
    EXPECT_EQ(WordAt(Bytes(h), 1000), 3);

    CreatureRecord c{};
    c.nameLength = 3;
    c.location = 5;
    EXPECT_EQ(Bytes(c)[2000], 3);
    EXPECT_EQ(WordAt(Bytes(c), 2256), 5);
}

// The numbers just outside the range, 0 and 501, are tried along with a negative and a very large
// one. The error must also name the field, here "takeable".
TEST(Records, ItemNumbersOutside1To500AreARangeCheckError) {
    ItemTable t{};
    for (const ItemNumber item :
         {ItemNumber{0}, ItemNumber{-1}, ItemNumber{501}, ItemNumber{32767}}) {
        SCOPED_TRACE(item);
        testing::ExpectRuntimeError(
            kRangeCheckError, "predh.dta", [&] { (void)IsTakeable(t, item); }, "takeable");
    }
    // 500 is the last valid item.
    EXPECT_NO_THROW((void)IsTakeable(t, 500));
}

TEST(Records, NameLengthsBeyond30ReadAs30) {
    NameString n{};
    n.Set(std::string(40, 'x'));
    EXPECT_EQ(n.View().size(), 30u);
    // Writes the length byte directly, past the limit Set keeps, as a file could contain it. View
    // has to cap it itself, or it would read beyond the 30 characters.
    n.length = 255;
    EXPECT_EQ(n.View().size(), 30u);
}

// Positions passed to RemoveAt count from 1, while the array behind the list counts from 0. Four
// slots hold at most three entries.
TEST(PackedList, AddsRemovesAndNeverWritesTheLastSlot) {
    Int16LE list[4] = {};
    PackedList<Int16LE, 4> packed(list);
    EXPECT_TRUE(packed.Add(5));
    EXPECT_TRUE(packed.Add(6));
    EXPECT_TRUE(packed.Add(7));
    EXPECT_FALSE(packed.Add(8));  // full: the last slot stays empty
    EXPECT_EQ(list[3].Get(), 0);
    EXPECT_EQ(packed.Length(), 3u);

    // 5, 6, 7, 0 becomes 6, 7, 0, 0.
    packed.RemoveAt(1);
    EXPECT_EQ(list[0].Get(), 6);
    EXPECT_EQ(list[1].Get(), 7);
    EXPECT_EQ(list[2].Get(), 0);
    EXPECT_EQ(packed.Length(), 2u);

    // Removal moves up to and including the last slot, which keeps its value.
    list[3] = 9;
    // 6, 7, 0, 9 becomes 6, 0, 9, 9: the third slot takes a copy of the last one.
    packed.RemoveAt(2);
    EXPECT_EQ(list[1].Get(), 0);
    EXPECT_EQ(list[2].Get(), 9);
    EXPECT_EQ(list[3].Get(), 9);
    packed.RemoveAt(0);  // outside: nothing happens
    packed.RemoveAt(5);
    EXPECT_EQ(list[0].Get(), 6);

    DangerEntry dangers[3] = {};
    PackedList<DangerEntry, 3> queue(dangers);
    dangers[0].requiredItem = 1;
    dangers[1].requiredItem = 2;
    // Entries of several fields move as a whole in the same way: the second danger becomes the
    // first and one entry is left.
    queue.RemoveAt(1);
    EXPECT_EQ(dangers[0].requiredItem.Get(), 2);
    EXPECT_EQ(queue.Length(), 1u);
}

}  // namespace
}  // namespace vartomel

namespace vartomel {
namespace {

TEST(RecordAccess, AWriteNeverGrowsTheFile) {
    testing::TempDir dir;
    RecordFile file(dir.File("hra.dta"));
    file.Create(4);
    const std::uint8_t record[4] = {1, 2, 3, 4};
    // The plain write makes the file one record long. WriteRecordAt may then replace record 0 but
    // not add to the file.
    file.WriteRecord(record);
    WriteRecordAt(file, 0, std::span<const std::uint8_t>(record), "location 1");
    // Record 1 lies directly behind the end, where a plain write would append; record 7 would
    // leave a gap.
    for (const std::int64_t past : {1, 7}) {
        testing::ExpectRuntimeError(
            kRangeCheckError, "hra.dta",
            [&] { WriteRecordAt(file, past, std::span<const std::uint8_t>(record), "location 2"); },
            "location 2");
    }
    // The refused writes left the file at its single record of 4 bytes.
    EXPECT_EQ(file.SizeInBytes(), 4u);
}

}  // namespace
}  // namespace vartomel

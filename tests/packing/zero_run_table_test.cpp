/*
 * Checks the nine bytes of a zero run record in both directions, storing and loading, against
 * bytes written out by hand.
 */
#include "packing/zero_run_table.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>

namespace vartomel {
namespace {

using Bytes = std::array<std::uint8_t, kZeroRunRecordSize>;

struct RecordCase {
    ZeroRunRecord record;
    Bytes bytes;
};

TEST(ZeroRunRecordTest, StandsOnDiskAsNineLittleEndianBytes) {
    // Start and length take four bytes each, lowest first, then comes the flag: 64000 is 0xFA00
    // and stands as 00 FA 00 00. The last case shows that values no valid table holds also come
    // through unchanged.
    const RecordCase cases[] = {
        {RunRecord(1, 2), {0x01, 0, 0, 0, 0x02, 0, 0, 0, 0x00}},
        {RunRecord(5, 1), {0x05, 0, 0, 0, 0x01, 0, 0, 0, 0x00}},
        {EndRecord(6), {0x06, 0, 0, 0, 0x00, 0, 0, 0, 0x01}},
        {RunRecord(64000, 1), {0x00, 0xFA, 0, 0, 0x01, 0, 0, 0, 0x00}},
        {RunRecord(0x12345678, 0x0A0B0C0D), {0x78, 0x56, 0x34, 0x12, 0x0D, 0x0C, 0x0B, 0x0A, 0x00}},
        {{-1, std::numeric_limits<std::int32_t>::min(), 0xFF},
         {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 0xFF}},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.record.start << "," << c.record.length);
        Bytes stored{};
        StoreZeroRun(c.record, stored);
        EXPECT_EQ(stored, c.bytes);
        EXPECT_EQ(LoadZeroRun(c.bytes), c.record);
    }
}

}  // namespace
}  // namespace vartomel

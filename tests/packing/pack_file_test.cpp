/*
 * Checks the zero-run packing: non-zero bytes go to the packed file, and runs of zeros become
 * records in a table, closed for each file by an end record that carries the plain size. PackFile
 * is tested on real files, with the table read back through ParseTable; ZeroRunEncoder is tested
 * in memory, fed the same bytes in pieces of several sizes. Runs are cut at multiples of 64000 in
 * the plain file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packing/pack.hpp"
#include "platform/runtime_error.hpp"
#include "tests/support/bytes.hpp"
#include "tests/support/runtime_errors.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Records = std::vector<ZeroRunRecord>;

Records ParseTable(const Bytes& table) {
    EXPECT_EQ(table.size() % kZeroRunRecordSize, 0u);
    Records records;
    for (std::size_t at = 0; at + kZeroRunRecordSize <= table.size(); at += kZeroRunRecordSize)
        records.push_back(LoadZeroRun(std::span<const std::uint8_t, kZeroRunRecordSize>(
            table.data() + at, kZeroRunRecordSize)));
    return records;
}

using testing::Concat;
using testing::Repeat;

class PackFileTest : public ::testing::Test {
  protected:
    // Packs plain as x.dta into x.kpf, appending to the table (created empty
    // unless it exists).
    void Pack(const Bytes& plain, const std::string& name = "x") {
        // PackFile appends to the table and throws if it is missing, so the first call in a
        // directory creates it empty.
        if (!std::filesystem::exists(dir_.File("t.cfg"))) dir_.Write("t.cfg", {});
        dir_.Write(name + ".dta", plain);
        PackFile(state_, dir_.File(name + ".dta"), dir_.File(name + ".kpf"), dir_.File("t.cfg"));
    }

    testing::TempDir dir_;
    PackingState state_;
};

struct ExampleCase {
    const char* name;
    Bytes plain;
    Bytes packed;
    Records records;
};

// In the mixed example zeros sit at 1, 2 and 5, giving runs (1, 2) and (5, 1) and the size 6. In
// the two-edge example 64020 zeros start at 63990: 10 reach 64000, 64000 more reach 128000, 10
// reach 128010, and the z makes the size 128011.
TEST_F(PackFileTest, ExamplesComeOutByteForByte) {
    const ExampleCase cases[] = {
        {"empty", {}, {}, {EndRecord(0)}},
        {"no zeros", {'A', 'B', 'C'}, {'A', 'B', 'C'}, {EndRecord(3)}},
        {"mixed",
         {0x41, 0, 0, 0x42, 0x43, 0},
         {0x41, 0x42, 0x43},
         {RunRecord(1, 2), RunRecord(5, 1), EndRecord(6)}},
        {"64001 zeros",
         Repeat(0, 64001),
         {},
         {RunRecord(0, 64000), RunRecord(64000, 1), EndRecord(64001)}},
        {"zeros across two block edges",
         Concat({Repeat('a', 63990), Repeat(0, 64020), {'z'}}),
         Concat({Repeat('a', 63990), {'z'}}),
         {RunRecord(63990, 10), RunRecord(64000, 64000), RunRecord(128000, 10), EndRecord(128011)}},
        {"a run that ends on the edge",
         Concat({Repeat('a', 63990), Repeat(0, 10), {'z'}}),
         Concat({Repeat('a', 63990), {'z'}}),
         {RunRecord(63990, 10), EndRecord(64001)}},
    };
    for (const ExampleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The table grows with each Pack, so without this a case would also read the records of
        // those before it.
        std::filesystem::remove(dir_.File("t.cfg"));
        Pack(c.plain);
        EXPECT_EQ(dir_.Read("x.kpf"), c.packed);
        EXPECT_EQ(ParseTable(dir_.Read("t.cfg")), c.records);
        EXPECT_EQ(state_.CurrentRun, c.records.back());
    }
}

// A record takes nine bytes: position and length as four-byte little-endian numbers, then a byte
// that is 1 on the end record.
TEST_F(PackFileTest, TableOfTheMixedExampleIsTheseTwentySevenBytes) {
    Pack({0x41, 0, 0, 0x42, 0x43, 0});
    EXPECT_EQ(dir_.Read("t.cfg"), (Bytes{0x01, 0, 0, 0, 0x02, 0, 0, 0, 0x00,  //
                                         0x05, 0, 0, 0, 0x01, 0, 0, 0, 0x00,  //
                                         0x06, 0, 0, 0, 0x00, 0, 0, 0, 0x01}));
}

TEST_F(PackFileTest, AppendsToTheTableAndEmptiesAnOldPackedFile) {
    dir_.Write("x.kpf", Repeat('q', 100));
    Pack({0, 'a'}, "x");
    // Positions start again at 0 for the second file, so its run is (1, 2) although the table
    // already has records.
    Pack({'b', 0, 0}, "y");
    EXPECT_EQ(dir_.Read("x.kpf"), Bytes{'a'});
    EXPECT_EQ(dir_.Read("y.kpf"), Bytes{'b'});
    EXPECT_EQ(ParseTable(dir_.Read("t.cfg")),
              (Records{RunRecord(0, 1), EndRecord(2), RunRecord(1, 2), EndRecord(3)}));
}

TEST_F(PackFileTest, MissingFilesAreRuntimeErrorsNamingThem) {
    dir_.Write("x.dta", {1});
    struct Case {
        const char* plain;
        const char* table;
        const char* named;
    };
    // The first case passes x.dta as the table merely to have an existing file there, so the plain
    // file alone is missing.
    const Case cases[] = {{"none.dta", "x.dta", "none.dta"}, {"x.dta", "none.cfg", "none.cfg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        testing::ExpectRuntimeError(kFileNotFound, dir_.File(c.named), [&] {
            PackFile(state_, dir_.File(c.plain), dir_.File("out.kpf"), dir_.File(c.table));
        });
    }
}

// The result may not depend on how the plain bytes reach the encoder.
TEST(ZeroRunEncoderTest, PiecesOfAnySizeGiveTheSameResult) {
    Bytes plain;
    for (std::size_t i = 0; i < 200000; ++i)
        plain.push_back(static_cast<std::uint8_t>((i / 97) % 3 == 0 ? 'a' + i % 26 : 0));
    // The letters end exactly at 199999, so this tail is one run of 70000 zeros from 200000; the
    // edge at 256000 cuts it into 56000 and 14000.
    plain.resize(plain.size() + 70000, 0);

    Bytes wholePacked, wholeTable;
    ZeroRunEncoder whole("p");
    whole.Feed(plain, wholePacked, wholeTable);
    whole.Finish(wholeTable);

    // One byte, the length of the stretches above, and sizes on and beside the block size. Runs
    // then cross from piece to piece, and the encoder must carry an open run from one Feed to the
    // next.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{97}, std::size_t{63999},
                                    std::size_t{64000}, std::size_t{64001}}) {
        SCOPED_TRACE(piece);
        Bytes packed, table;
        ZeroRunEncoder encoder("p");
        for (std::size_t at = 0; at < plain.size(); at += piece)
            encoder.Feed(std::span(plain).subspan(at, std::min(piece, plain.size() - at)), packed,
                         table);
        encoder.Finish(table);
        EXPECT_EQ(packed, wholePacked);
        EXPECT_EQ(table, wholeTable);
    }
}

}  // namespace
}  // namespace vartomel

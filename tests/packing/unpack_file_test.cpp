/*
 * Packs plain files and unpacks them again, and feeds the unpacker hand-made tables, to check the
 * bytes, the table index and the errors that come out. The packer writes a file's non-zero bytes
 * to the packed file and its runs of zeros to t.cfg, by their offsets in the plain file, with an
 * end record after each file's runs. The fixture gives a test one folder and one PackingState.
 * Unpacking reads on from the record after the set's index, so a test puts the index at -1 to read
 * a table from its beginning. The last test runs the decoder on memory alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "packing/pack.hpp"
#include "packing/unpack.hpp"
#include "platform/runtime_error.hpp"
#include "tests/support/bytes.hpp"
#include "tests/support/runtime_errors.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Records = std::vector<ZeroRunRecord>;

using testing::Concat;
using testing::Repeat;
// None of the bytes is zero, so this data goes into the packed file whole.
Bytes Letters(std::size_t count) {
    Bytes out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(static_cast<std::uint8_t>('a' + i % 26));
    return out;
}
// A letter at every even offset, zero at every odd one.
Bytes Alternating(std::size_t count) {
    // This gives runs of one zero each, the most records a plain size can need: 9 bytes hold 5
    // letters and 4 runs.
    Bytes out(count, 0);
    for (std::size_t i = 0; i < count; i += 2) out[i] = static_cast<std::uint8_t>('a' + i % 26);
    return out;
}
// Records of record size bytes: a short text, a few numbers, zeros elsewhere.
Bytes RecordFileLike(std::size_t records, std::size_t recordSize) {
    Bytes out(records * recordSize, 0);
    for (std::size_t r = 0; r < records; ++r) {
        std::uint8_t* record = out.data() + r * recordSize;
        // The remainder is taken of the product, so texts are 5 to 44 bytes long: record 6 gets 5
        // + 42 % 40 = 7 letters. With the length byte that is at most 45 bytes, so records of 90
        // bytes or more keep the number in the middle clear of the text.
        const std::size_t text = 5 + r * 7 % 40;
        for (std::size_t i = 0; i < text; ++i)
            record[1 + i] = static_cast<std::uint8_t>('A' + (r + i) % 26);
        record[0] = static_cast<std::uint8_t>(text);
        record[recordSize / 2] = static_cast<std::uint8_t>(r + 1);
        record[recordSize - 2] = 0x07;
    }
    return out;
}
// Stores the records as given, with no check and no end record added, so that damaged tables can
// be built too.
Bytes TableBytes(const Records& records) {
    Bytes out;
    for (const ZeroRunRecord& record : records) {
        std::array<std::uint8_t, kZeroRunRecordSize> bytes{};
        StoreZeroRun(record, bytes);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

class UnpackFileTest : public ::testing::Test {
  protected:
    // The table is created only where there is none, so that a second file's records go behind the
    // first one's. The plain file is deleted after packing, so that what a test later reads under
    // its name comes from the unpacker.
    void PackInto(const std::string& name, const Bytes& plain) {
        if (!std::filesystem::exists(dir_.File("t.cfg"))) dir_.Write("t.cfg", {});
        dir_.Write(name + ".dta", plain);
        PackFile(state_, dir_.File(name + ".dta"), dir_.File(name + ".kpf"), dir_.File("t.cfg"));
        std::filesystem::remove(dir_.File(name + ".dta"));
    }
    // Goes on from the index that state_ holds for the given set, so the caller sets that index
    // first.
    void Unpack(const std::string& name, FileSet set = FileSet::kSave) {
        UnpackFile(state_, dir_.File(name + ".kpf"), dir_.File(name + ".dta"), dir_.File("t.cfg"),
                   set);
    }
    // Indexes count from 0, so the last record of the table is TableRecords() - 1.
    std::int32_t TableRecords() {
        return static_cast<std::int32_t>(dir_.Read("t.cfg").size() / kZeroRunRecordSize);
    }

    testing::TempDir dir_;
    PackingState state_;
};

// packedSize is the number of non-zero bytes in plain; 0 leaves the number unchecked.
struct PlainCase {
    const char* name;
    Bytes plain;
    std::size_t packedSize;
};

TEST_F(UnpackFileTest, RebuildsEveryPlainFileByteForByte) {
    // The sizes place the data against the block edges at multiples of 64000. With 63998 letters,
    // 3 zeros and 9 letters, the packed file has 64007 bytes, and the second stretch of letters
    // has 2 bytes before the edge and 7 after it.
    const PlainCase cases[] = {
        {"empty", {}, 0},
        {"no zeros", Letters(1000), 1000},
        {"all zeros", Repeat(0, 10), 0},
        {"64000 zeros", Repeat(0, 64000), 0},
        {"64001 zeros", Repeat(0, 64001), 0},
        {"begins and ends with zeros", {0, 0, 'a', 0, 'b', 0, 0}, 2},
        {"run at the edge of the packed block", Concat({Letters(64000), Repeat(0, 5), Letters(3)}),
         64003},
        {"packed file of one full block", Concat({Letters(32000), Repeat(0, 10), Letters(32000)}),
         64000},
        {"one full block, then zeros", Concat({Letters(64000), Repeat(0, 7)}), 64000},
        {"literals across the packed block edge",
         Concat({Letters(63998), Repeat(0, 3), Letters(9)}), 64007},
        {"zeros across plain block edges", Concat({Letters(63990), Repeat(0, 64020), Letters(1)}),
         63991},
        {"three blocks of records", RecordFileLike(150, 2000), 0},
        // Bytes on both sides of page edges, pages apart and a page apart,
        // within zeros that a text file leaves unwritten.
        {"bytes pages apart",
         Concat({{'a'},
                 Repeat(0, 4094),
                 {'b', 'c'},
                 Repeat(0, 8191),
                 {'d'},
                 Repeat(0, 4096),
                 {'e'},
                 Repeat(0, 52000),
                 Letters(3),
                 Repeat(0, 20000),
                 {'f'},
                 Repeat(0, 9000)}),
         9},
        {"three full packed blocks and a rest",
         Concat({Letters(192000), Repeat(0, 64000), Letters(17), {0}}), 192017},
        // A stretch of packed bytes after every zero: more stretches than the
        // plain buffer keeps track of, and zeros after them must still be zeros.
        {"alternating bytes over several buffers", Alternating(300001), 150001},
        {"alternating bytes, then long zeros",
         Concat({Alternating(70001), Repeat(0, 200000), Letters(5), Alternating(9)}), 35011},
    };
    for (const PlainCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh table: otherwise its records would stand behind those of the
        // case before, and index -1 would lead to the wrong file's runs.
        std::filesystem::remove(dir_.File("t.cfg"));
        PackInto("x", c.plain);
        // The expected packed file is found without the packer, by erasing the zeros from the
        // plain bytes.
        Bytes nonZero = c.plain;
        std::erase(nonZero, std::uint8_t{0});
        EXPECT_EQ(dir_.Read("x.kpf"), nonZero);
        if (c.packedSize > 0) {
            EXPECT_EQ(nonZero.size(), c.packedSize);  // the case hits the edge it is named for
        }
        // Zeros written, and zeros left as holes as a text file's are.
        for (const ZeroBytes zeros : {ZeroBytes::kWritten, ZeroBytes::kLeftAsHoles}) {
            SCOPED_TRACE(zeros == ZeroBytes::kWritten ? "written" : "holes");
            // The pass before left the index on the end record, with nothing after it to read, so
            // it is set back for each pass.
            state_.SaveRunIndex = -1;
            SetTable table(dir_.File("t.cfg"));
            UnpackFile(state_, dir_.File("x.kpf"), dir_.File("x.dta"), table, FileSet::kSave,
                       zeros);
            table.Close();
            EXPECT_EQ(dir_.Read("x.dta"), c.plain);
            // Unpacking stops on the file's end record, here also the last of the table. Its start
            // is the plain size, 7 for the case that begins and ends with zeros.
            EXPECT_EQ(state_.SaveRunIndex, TableRecords() - 1);
            EXPECT_TRUE(state_.CurrentRun.IsEnd());
            EXPECT_EQ(state_.CurrentRun.start, static_cast<std::int32_t>(c.plain.size()));
        }
    }
}

// A record holds a start, a length and an end flag, but nothing that says which file it belongs
// to. So files must be unpacked in the order they were packed, each going on from the end record
// of the one before. The empty file takes its turn too, as it has an end record of its own.
TEST_F(UnpackFileTest, FilesOfOneTableUnpackInOrderWithOneIndex) {
    const std::vector<std::pair<std::string, Bytes>> files = {
        {"save", RecordFileLike(3, 5290)},
        {"hlems", Concat({Repeat(0, 64001), Letters(5)})},
        {"preds", {}},
        {"saveg", Concat({Letters(10), Repeat(0, 1002)})},
    };
    std::vector<std::int32_t> endRecords;
    for (const auto& [name, plain] : files) {
        PackInto(name, plain);
        endRecords.push_back(TableRecords() - 1);
    }
    state_.SaveRunIndex = -1;
    // An index far beyond this table, to show that unpacking the save set leaves the world's index
    // alone.
    state_.WorldRunIndex = 12345;
    // One table for the whole set, as at start.
    SetTable table(dir_.File("t.cfg"));
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].first);
        UnpackFile(state_, dir_.File(files[i].first + ".kpf"), dir_.File(files[i].first + ".dta"),
                   table, FileSet::kSave);
        EXPECT_EQ(dir_.Read(files[i].first + ".dta"), files[i].second);
        EXPECT_EQ(state_.SaveRunIndex, endRecords[i]);
    }
    EXPECT_EQ(state_.WorldRunIndex, 12345);
}

// Each file here takes two records. The first has the run (1, 2) and its end record, indexes 0 and
// 1; the second has the run (0, 1) and its end record, indexes 2 and 3. The save index keeps its
// 99 throughout.
TEST_F(UnpackFileTest, TheWorldSetUsesItsOwnIndex) {
    PackInto("lokace", {'L', 0, 0, 'K'});
    PackInto("geroj", {0, 'G'});
    state_.WorldRunIndex = -1;
    state_.SaveRunIndex = 99;
    Unpack("lokace", FileSet::kWorld);
    EXPECT_EQ(state_.WorldRunIndex, 1);
    Unpack("geroj", FileSet::kWorld);
    EXPECT_EQ(state_.WorldRunIndex, 3);
    EXPECT_EQ(dir_.Read("lokace.dta"), (Bytes{'L', 0, 0, 'K'}));
    EXPECT_EQ(dir_.Read("geroj.dta"), (Bytes{0, 'G'}));
    EXPECT_EQ(state_.SaveRunIndex, 99);
}

TEST_F(UnpackFileTest, ThePlainFileIsCreatedBeforeTheOthersAreOpened) {
    dir_.Write("x.dta", Letters(50));
    struct Case {
        const char* packed;
        const char* table;
        const char* named;
    };
    // This table and this empty packed file fit each other, so in each case the missing file is
    // the only cause of an error.
    dir_.Write("t.cfg", TableBytes({EndRecord(0)}));
    dir_.Write("x.kpf", {});
    const Case cases[] = {{"none.kpf", "t.cfg", "none.kpf"}, {"x.kpf", "none.cfg", "none.cfg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        // Filled again for each case, because the failed unpacking before it has emptied the file.
        dir_.Write("x.dta", Letters(50));
        state_.SaveRunIndex = -1;
        testing::ExpectRuntimeError(kFileNotFound, dir_.File(c.named), [&] {
            UnpackFile(state_, dir_.File(c.packed), dir_.File("x.dta"), dir_.File(c.table),
                       FileSet::kSave);
        });
        EXPECT_TRUE(dir_.Read("x.dta").empty());
    }
}

enum class Names { kTable, kPacked };

// The error must name the table where the records are bad in themselves, and the packed file where
// its length does not fit them.
struct DamageCase {
    const char* name;
    Bytes table;
    Bytes packed;
    int number;
    Names names;
};

TEST_F(UnpackFileTest, DamagedFilesEndInARuntimeErrorNamingTheFile) {
    // A run of 2 from kMax - 1 ends at 2^31, one more than std::int32_t holds, so its end cannot
    // be worked out in 32 bits.
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const Bytes abc = {'a', 'b', 'c'};
    // Bytes outside the runs come from the packed file, so the records fix how long it must be.
    // The run (1, 1) with plain size 10 asks for 9 bytes where there are 3, a read error; with
    // plain size 3 it asks for 2 and leaves one over, a range check error. Runs overlap when one
    // starts before the last has ended: (1, 3) ends at 4, and the next starts at 3.
    const DamageCase cases[] = {
        {"empty table", {}, abc, kDiskReadError, Names::kTable},
        {"no end record", TableBytes({RunRecord(1, 1)}), abc, kDiskReadError, Names::kTable},
        {"end record cut short",
         [] {
             // Leaves 8 of the record's 9 bytes.
             Bytes t = TableBytes({EndRecord(3)});
             t.pop_back();
             return t;
         }(),
         abc, kDiskReadError, Names::kTable},
        {"more literals than packed bytes", TableBytes({RunRecord(5, 1), EndRecord(6)}), abc,
         kDiskReadError, Names::kPacked},
        {"plain size beyond the packed bytes", TableBytes({RunRecord(1, 1), EndRecord(10)}), abc,
         kDiskReadError, Names::kPacked},
        {"packed bytes left over", TableBytes({RunRecord(1, 1), EndRecord(3)}), abc,
         kRangeCheckError, Names::kPacked},
        {"runs out of order", TableBytes({RunRecord(2, 1), RunRecord(0, 1), EndRecord(5)}), abc,
         kRangeCheckError, Names::kTable},
        {"overlapping runs", TableBytes({RunRecord(1, 3), RunRecord(3, 1), EndRecord(7)}), abc,
         kRangeCheckError, Names::kTable},
        {"zero length", TableBytes({RunRecord(1, 0), EndRecord(3)}), abc, kRangeCheckError,
         Names::kTable},
        {"negative length", TableBytes({RunRecord(1, -4), EndRecord(3)}), abc, kRangeCheckError,
         Names::kTable},
        {"negative start", TableBytes({RunRecord(-1, 1), EndRecord(4)}), abc, kRangeCheckError,
         Names::kTable},
        {"run ending beyond 2^31 - 1", TableBytes({RunRecord(kMax - 1, 2), EndRecord(kMax)}), abc,
         kRangeCheckError, Names::kTable},
        {"end flag 2", TableBytes({{1, 1, 2}, EndRecord(4)}), abc, kRangeCheckError, Names::kTable},
        {"end record with a length", TableBytes({{3, 1, 1}}), abc, kRangeCheckError, Names::kTable},
        {"plain size before the last run's end",
         TableBytes({RunRecord(0, 5), EndRecord(3)}),
         {},
         kRangeCheckError,
         Names::kTable},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        dir_.Write("t.cfg", c.table);
        dir_.Write("x.kpf", c.packed);
        state_.SaveRunIndex = -1;
        testing::ExpectRuntimeError(c.number,
                                    dir_.File(c.names == Names::kTable ? "t.cfg" : "x.kpf"),
                                    [&] { Unpack("x"); });
    }
}

// What the packer never writes but a table may hold without harm.
TEST_F(UnpackFileTest, TouchingRunsAnywhereAndZerosInThePackedFileAreKept) {
    // The first two runs give zeros at 0 to 4, the packed 'a' goes to 5, and the third run gives
    // the zero at 6. Offsets 7 and 8 take the remaining packed bytes, 0 and 'b', so a zero in the
    // packed file is copied like other bytes.
    dir_.Write("t.cfg",
               TableBytes({RunRecord(0, 2), RunRecord(2, 3), RunRecord(6, 1), EndRecord(9)}));
    dir_.Write("x.kpf", {'a', 0, 'b'});
    state_.SaveRunIndex = -1;
    Unpack("x");
    EXPECT_EQ(dir_.Read("x.dta"), (Bytes{0, 0, 0, 0, 0, 'a', 0, 0, 'b'}));
    EXPECT_EQ(state_.SaveRunIndex, 3);
}

TEST(ZeroRunDecoderTest, DecodesFromMemoryAsFromFiles) {
    // Decoding starts at record 1, after the end record of another file. One packed byte goes to
    // offset 0, the run (1, 2) fills 1 and 2, two packed bytes go to 3 and 4, and the run (5, 1)
    // brings the size to 6, as record 3 says.
    const Bytes table = TableBytes({EndRecord(1), RunRecord(1, 2), RunRecord(5, 1), EndRecord(6)});
    const Bytes packed = {0x41, 0x42, 0x43};
    MemoryByteSource tableSource("t", table);
    MemoryByteSource packedSource("p", packed);
    MemoryByteSink plain;
    ZeroRunRecord current;
    std::int32_t index = 0;  // the first file's end record
    DecodeZeroRuns(tableSource, packedSource, plain, current, index);
    EXPECT_EQ(plain.Bytes(), (Bytes{0x41, 0, 0, 0x42, 0x43, 0}));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(current, EndRecord(6));
}

}  // namespace
}  // namespace vartomel

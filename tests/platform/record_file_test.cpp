#include "platform/record_file.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <functional>
#include <numeric>
#include <optional>
#include <vector>

#include "platform/file_lock.hpp"
#include "platform/file_system.hpp"
#include "platform/runtime_error.hpp"
#include "tests/support/planted_files.hpp"
#include "tests/support/runtime_errors.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel {
namespace {

using testing::TempDir;

// Runs f and returns the runtime error it ends with.
template <typename F>
RuntimeError FailureOf(F&& f) {
    try {
        f();
    } catch (const RuntimeError& error) {
        return error;
    }
    ADD_FAILURE() << "no runtime error";
    return RuntimeError(0, "", "");
}

TEST(RecordFile, WritesAndReadsRecordsWhereTheyBelong) {
    TempDir dir;
    RecordFile file(dir.File("hra.dta"));
    file.Create(4);
    const std::uint8_t first[4] = {1, 2, 3, 4}, third[4] = {9, 9, 9, 9};
    file.WriteRecord(first);
    file.SeekRecord(2);
    file.WriteRecord(third);
    EXPECT_EQ(file.SizeInBytes(), 12u);
    EXPECT_EQ(file.SizeInRecords(), 3u);
    file.Close();

    file.Open(4);
    std::uint8_t record[4];
    file.SeekRecord(2);
    file.ReadRecord(record);
    EXPECT_EQ(std::vector<std::uint8_t>(record, record + 4), std::vector<std::uint8_t>(4, 9));
    file.SeekByte(1);
    std::uint8_t two[2];
    file.ReadBlock(two);
    EXPECT_EQ(two[0], 2);
    EXPECT_EQ(two[1], 3);
    EXPECT_EQ(file.Position(), 3u);
}

// A file held in memory reads, writes, grows, shrinks and fails as one on
// the disk does, and its bytes reach the disk when it is closed or flushed.
TEST(RecordFile, HeldInMemoryActsAsOnTheDiskAndWritesBackWhenClosed) {
    TempDir dir;
    dir.Write("hra.dta", {1, 2, 3, 4, 5, 6});
    RecordFile file(dir.File("hra.dta"));
    file.HoldInMemory();
    file.Open(2);
    std::uint8_t record[2];
    file.SeekRecord(1);
    file.ReadRecord(record);
    EXPECT_EQ(record[0], 3);
    const std::uint8_t nines[2] = {9, 9};
    file.SeekRecord(4);  // past the end: the gap is zeros
    file.WriteRecord(nines);
    EXPECT_EQ(file.SizeInRecords(), 5u);
    EXPECT_EQ(dir.Read("hra.dta").size(), 6u);  // nothing on the disk yet
    file.SeekRecord(5);
    const RuntimeError past = FailureOf([&] { file.ReadRecord(record); });
    EXPECT_EQ(past.Number(), kDiskReadError);
    EXPECT_EQ(past.Operation(), "read");
    file.Flush();
    EXPECT_EQ(dir.Read("hra.dta"), (std::vector<unsigned char>{1, 2, 3, 4, 5, 6, 0, 0, 9, 9}));
    file.SetSizeInBytes(3);
    file.Close();
    EXPECT_EQ(dir.Read("hra.dta"), (std::vector<unsigned char>{1, 2, 3}));

    // Reopened, it reads what the disk holds; created, it starts empty.
    dir.Write("hra.dta", {7, 7});
    file.Open(2);
    file.ReadRecord(record);
    EXPECT_EQ(record[0], 7);
    file.Create(2);
    EXPECT_EQ(file.SizeInBytes(), 0u);
    file.Close();
    EXPECT_TRUE(dir.Read("hra.dta").empty());
}

// Each read notes the records it touched, held in memory or not, until the
// noting is set off.
TEST(RecordFile, NotesTheRecordsEachReadTouches) {
    TempDir dir;
    dir.Write("hra.dta", std::vector<unsigned char>(10, 1));
    for (const bool inMemory : {false, true}) {
        RecordFile file(dir.File("hra.dta"));
        if (inMemory) file.HoldInMemory();
        file.Open(4);
        std::vector<std::uint64_t> read;
        file.NoteReadsInto(&read);
        std::uint8_t record[4], three[3], none[1];
        file.SeekRecord(1);
        file.ReadRecord(record);
        file.SeekByte(3);
        file.ReadBlock(three);               // the end of record 0 and the start of 1
        file.ReadBlock(std::span(none, 0));  // nothing read, nothing touched
        file.WriteRecord(record);            // a write is no read
        file.NoteReadsInto(nullptr);
        file.SeekRecord(0);
        file.ReadRecord(record);
        EXPECT_EQ(read, (std::vector<std::uint64_t>{1, 0, 1})) << inMemory;
        file.Close();
    }
}

TEST(RecordFile, FailuresNameTheirNumberOperationAndFile) {
    TempDir dir;
    dir.Write("short.dta", {1, 2, 3});
    struct Case {
        const char* name;
        std::function<void()> run;
        int number;
        const char* operation;
    } cases[] = {
        {"missing file", [&] { RecordFile(dir.File("lokace.dta")).Open(5290); }, kFileNotFound,
         "open"},
        {"missing directory", [&] { RecordFile(dir.File("nowhere/lokace.dta")).Open(1); },
         kPathNotFound, "open"},
        {"directory", [&] { RecordFile(dir.Dir()).Open(1); }, kAccessDenied, "open"},
        {"read past the end",
         [&] {
             RecordFile f(dir.File("short.dta"));
             f.Open(2);
             f.SeekRecord(1);
             std::uint8_t r[2];
             f.ReadRecord(r);
         },
         kDiskReadError, "read"},
        {"delete missing", [&] { DeleteFile(dir.File("gone.dta")); }, kFileNotFound, "delete"},
        {"copy missing", [&] { CopyFileBytes(dir.File("gone.dta"), dir.File("x.dta")); },
         kFileNotFound, "open"},
    };
    for (const Case& c : cases) {
        const RuntimeError error = FailureOf(c.run);
        EXPECT_EQ(error.Number(), c.number) << c.name;
        EXPECT_EQ(error.Operation(), c.operation) << c.name;
        EXPECT_NE(std::string(error.what()).find(error.File()), std::string::npos) << c.name;
        EXPECT_FALSE(error.File().empty()) << c.name;
    }
}

// Only a regular file is opened, created, copied, renamed or locked at a
// data file's name, and a symlink there is never followed: each refusal is
// runtime error 5 naming the file, and nothing outside the folder changes.
// The FIFO is refused at once, not waited on.
TEST(FileSystem, RefusesAnythingButARegularFileAndFollowsNoLink) {
    struct Operation {
        const char* name;
        std::function<void(const TempDir&, const std::string&)> run;
    } operations[] = {
        {"open", [](const TempDir&, const std::string& at) { RecordFile(at).Open(1); }},
        {"create", [](const TempDir&, const std::string& at) { RecordFile(at).Create(1); }},
        {"copy to",
         [](const TempDir& dir, const std::string& at) { CopyFileBytes(dir.File("src.dta"), at); }},
        {"copy from",
         [](const TempDir& dir, const std::string& at) { CopyFileBytes(at, dir.File("dst.dta")); }},
        {"rename",
         [](const TempDir& dir, const std::string& at) { RenameFile(at, dir.File("dst.dta")); }},
        {"lock", [](const TempDir&, const std::string& at) { FileLock().TryLock(at); }},
    };
    for (const Operation& operation : operations) {
        for (const testing::Plant plant : testing::kEveryPlant) {
            SCOPED_TRACE(std::string(operation.name) + " of " + testing::NameOf(plant));
            TempDir dir;
            dir.Write("src.dta", {1, 2, 3});
            testing::PlantedFile planted(dir, "hra.dta", plant);
            testing::ExpectRuntimeError(kAccessDenied, "hra.dta",
                                        [&] { operation.run(dir, dir.File("hra.dta")); });
            EXPECT_TRUE(planted.OutsideUnchanged());
            EXPECT_FALSE(FileExists(dir.File("dst.dta")));
        }
    }
}

// A hard link at a data file's name may lead to any file outside the folder:
// each operation that makes a file there makes it anew, and one that opens
// the file there reads it but is refused any write, so that the file outside
// is never written.
TEST(FileSystem, NeverWritesAFileThroughAnotherHardLinkToIt) {
    const std::vector<unsigned char> source = {1, 2, 3};
    const std::vector<unsigned char> one = {9};
    // What the planted link leads to (PlantedFile).
    const std::vector<unsigned char> outside = {'n', 'o', 't', ' ', 'y', 'o', 'u', 'r', 's'};
    struct Operation {
        const char* name;
        std::function<void(const TempDir&, const std::string&)> run;
        // What the name holds afterwards; nothing: the name is gone.
        std::optional<std::vector<unsigned char>> after;
    } operations[] = {
        {"create and write",
         [&](const TempDir&, const std::string& at) {
             RecordFile file(at);
             file.Create(1);
             file.WriteBlock(one);
             file.Close();
         },
         one},
        {"copy to",
         [](const TempDir& dir, const std::string& at) { CopyFileBytes(dir.File("src.dta"), at); },
         source},
        {"rename to",
         [](const TempDir& dir, const std::string& at) { RenameFile(dir.File("src.dta"), at); },
         source},
        // The lock is only ever taken, never written: the link stays.
        {"lock", [](const TempDir&, const std::string& at) { EXPECT_TRUE(FileLock().TryLock(at)); },
         outside},
        {"delete", [](const TempDir&, const std::string& at) { DeleteFile(at); }, std::nullopt},
    };
    for (const Operation& operation : operations) {
        SCOPED_TRACE(operation.name);
        TempDir dir;
        dir.Write("src.dta", source);
        testing::PlantedFile planted(dir, "hra.dta", testing::Plant::kHardLink);
        operation.run(dir, dir.File("hra.dta"));
        EXPECT_TRUE(planted.OutsideUnchanged());
        if (operation.after)
            EXPECT_EQ(dir.Read("hra.dta"), *operation.after);
        else
            EXPECT_FALSE(FileExists(dir.File("hra.dta")));
    }

    // Opened in place, the file is read, and every kind of write refused.
    const std::function<void(RecordFile&)> writes[] = {
        [&](RecordFile& file) { file.WriteBlock(one); },
        [](RecordFile& file) { file.SetSizeInBytes(0); },
        [](RecordFile& file) {
            RecordFile from(file.Path() + ".src");
            from.Create(1);
            file.CopyInKernelFrom(from, 0);
        },
    };
    for (const bool inMemory : {false, true}) {
        for (const auto& write : writes) {
            TempDir dir;
            testing::PlantedFile planted(dir, "hra.dta", testing::Plant::kHardLink);
            RecordFile file(dir.File("hra.dta"));
            if (inMemory) file.HoldInMemory();
            file.Open(1);
            std::vector<unsigned char> bytes(file.SizeInBytes());
            file.ReadBlock(bytes);
            EXPECT_EQ(bytes, dir.Read("hra.dta"));
            testing::ExpectRuntimeError(
                kAccessDenied, "hra.dta", [&] { write(file); }, "another hard link");
            file.Close();
            EXPECT_TRUE(planted.OutsideUnchanged());
        }
    }
}

// From another file system (a memory one, where there is one) the kernel may
// refuse to copy between the files, and the copy goes through a buffer.
TEST(FileSystem, CopiesFromAnotherFileSystem) {
    TempDir dir;
    char pattern[] = "/dev/shm/vartomel-copy-XXXXXX";
    const int fd = ::mkstemp(pattern);
    if (fd < 0) GTEST_SKIP() << "no /dev/shm";
    std::vector<unsigned char> bytes(150001);
    std::iota(bytes.begin(), bytes.end(), static_cast<unsigned char>(3));
    const bool written =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    if (written) CopyFileBytes(pattern, dir.File("dst.dta"));
    ::unlink(pattern);
    ASSERT_TRUE(written);
    EXPECT_EQ(dir.Read("dst.dta"), bytes);
}

TEST(FileSystem, CopiesWholeBlocksAndTheRest) {
    TempDir dir;
    for (std::size_t size : {std::size_t{0}, std::size_t{20000}, std::size_t{45001}}) {
        std::vector<unsigned char> bytes(size);
        std::iota(bytes.begin(), bytes.end(), static_cast<unsigned char>(7));
        dir.Write("src.dta", bytes);
        dir.Write("dst.dta", std::vector<unsigned char>(70000, 0xEE));  // replaced whole
        CopyFileBytes(dir.File("src.dta"), dir.File("dst.dta"));
        EXPECT_EQ(dir.Read("dst.dta"), bytes) << size;
    }
}

TEST(FileSystem, ExistenceAndDeletion) {
    TempDir dir;
    EXPECT_FALSE(FileExists(dir.File("save.dta")));
    EXPECT_FALSE(FileExists(dir.File("nowhere/save.dta")));
    dir.Write("save.dta", {});
    EXPECT_TRUE(FileExists(dir.File("save.dta")));
    DeleteFile(dir.File("save.dta"));
    EXPECT_FALSE(FileExists(dir.File("save.dta")));
    // A link to nowhere is there: the next operation on the name refuses it.
    ASSERT_EQ(::symlink(dir.File("gone.dta").c_str(), dir.File("save.dta").c_str()), 0);
    EXPECT_TRUE(FileExists(dir.File("save.dta")));
}

TEST(FileSystem, DataDirectoryEndsWithASeparator) {
    const std::string dir = CurrentDataDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_EQ(dir.front(), '/');
}

}  // namespace
}  // namespace vartomel

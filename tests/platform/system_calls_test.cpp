#include "platform/system_calls.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/file_system.hpp"
#include "platform/record_file.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel {
namespace {

using testing::TempDir;

// Every kind of file operation the game makes, one after another; returns
// what they leave behind, for comparison.
std::vector<unsigned char> UseEveryFileOperation(const TempDir& dir) {
    const std::uint8_t record[3] = {7, 0, 9};
    RecordFile file(dir.File("a.dta"));
    file.Create(3);
    file.WriteRecord(record);
    file.WriteRecord(record);
    file.Flush();
    file.Close();
    file.Open(3);
    // Two records were written, so record 1, counted from zero, is the second. An empty result
    // here or below can't equal the six bytes the tests expect.
    std::uint8_t back[3] = {};
    file.SeekRecord(1);
    file.ReadRecord(back);
    if (file.SizeInRecords() != 2 || back[2] != 9) return {};
    file.Close();
    CopyFileBytes(dir.File("a.dta"), dir.File("b.dta"));
    RenameFile(dir.File("b.dta"), dir.File("c.dta"));
    FlushDirectory(dir.Dir());
    if (!FileExists(dir.File("c.dta")) || FileExists(dir.File("b.dta"))) return {};
    DeleteFile(dir.File("a.dta"));
    return dir.Read("c.dta");
}

#ifdef VARTOMEL_FAULT_INJECTION

TEST(SystemCalls, ACallInterruptedBySignalIsMadeAgain) {
    std::uint64_t calls = 0;
    std::vector<unsigned char> expected;
    {
        TempDir dir;
        // Reset after the folder is made, so the count starts with the first operation; it is read
        // before the folder goes away.
        fault_injection::ResetCount();
        expected = UseEveryFileOperation(dir);
        calls = fault_injection::CallCount();
    }
    ASSERT_EQ(expected, (std::vector<unsigned char>{7, 0, 9, 7, 0, 9}));
    // With a count near zero the loop below would pass without trying anything.
    ASSERT_GT(calls, 20u);
    // Each call in turn fails once with EINTR; the operations do not notice.
    for (std::uint64_t call = 1; call <= calls; ++call) {
        SCOPED_TRACE(call);
        TempDir dir;
        fault_injection::Arm(call, fault_injection::Fault::kInterrupt);
        std::vector<unsigned char> result;
        EXPECT_NO_THROW(result = UseEveryFileOperation(dir));
        // Disarmed before the checks, so that the FileExists below runs without a fault.
        fault_injection::Disarm();
        EXPECT_EQ(result, expected);
        EXPECT_FALSE(FileExists(dir.File("a.dta")));
    }
}

TEST(SystemCalls, ArmedKillEndsTheProcessAtThatCall) {
    // A child process is killed; the parent looks at what it left.
    for (const auto fault :
         {fault_injection::Fault::kKill, fault_injection::Fault::kKillMidWrite}) {
        TempDir dir;
        std::string notForked;
        const pid_t child = testing::ForkAlone(notForked);
        ASSERT_GE(child, 0) << notForked;
        if (child == 0) {
            RecordFile file(dir.File("a.dta"));
            file.Create(1);
            const std::vector<std::uint8_t> bytes(10, 1);
            fault_injection::Arm(2, fault);  // 1: the write, 2: the next write
            file.WriteBlock(bytes);
            file.WriteBlock(bytes);
            ::_exit(0);
        }
        const testing::ChildEnd end = testing::WaitForChild(child, "the writes to be killed");
        ASSERT_EQ(end.failure, "");
        EXPECT_TRUE(end.Signalled(SIGKILL)) << "status " << end.status;
        EXPECT_EQ(dir.Read("a.dta").size(), fault == fault_injection::Fault::kKill ? 10u : 15u);
    }
}

#else

TEST(SystemCalls, ACallInterruptedBySignalIsMadeAgain) {
    GTEST_SKIP() << "built without VARTOMEL_FAULT_INJECTION";
}

#endif

TEST(SystemCalls, FileOperationsWorkWithoutFaults) {
    TempDir dir;
    EXPECT_EQ(UseEveryFileOperation(dir), (std::vector<unsigned char>{7, 0, 9, 7, 0, 9}));
}

}  // namespace
}  // namespace vartomel

// What taking the lock says of each way flock can fail: another holder, a
// file system that takes no locks, and any other failure.

#include "platform/file_lock.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime_error.hpp"
#include "platform/system_calls.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel {
namespace {

TEST(FileLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    testing::TempDir dir;
    const std::string path = dir.File("vartomel.lock");
    auto first = std::make_unique<FileLock>();
    EXPECT_EQ(first->Take(path), FileLock::Outcome::kTaken);
    FileLock second;
    EXPECT_EQ(second.Take(path), FileLock::Outcome::kHeldByAnother);
    EXPECT_FALSE(second.TryLock(path));
    first.reset();
    EXPECT_TRUE(second.TryLock(path));
}

#ifdef VARTOMEL_FAULT_INJECTION

// The number of calls a Take makes, its flock last.
std::uint64_t CallsOfATake() {
    testing::TempDir dir;
    fault_injection::ResetCount();
    FileLock lock;
    EXPECT_EQ(lock.Take(dir.File("vartomel.lock")), FileLock::Outcome::kTaken);
    return fault_injection::CallCount();
}

TEST(FileLock, AFileSystemThatTakesNoLocksIsToldApartFromAnyOtherFailure) {
    struct Case {
        int error;
        bool noLocks;  // else a RuntimeError
    };
    const Case cases[] = {
        {ENOLCK, true}, {ENOSYS, true}, {EOPNOTSUPP, true}, {EIO, false}, {EBADF, false}};
    const std::uint64_t flock = CallsOfATake();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        testing::TempDir dir;
        const std::string path = dir.File("vartomel.lock");
        {
            FileLock lock;
            fault_injection::Arm(flock, fault_injection::Fault::kFail, c.error);
            if (c.noLocks) {
                EXPECT_EQ(lock.Take(path), FileLock::Outcome::kNotSupported);
                EXPECT_FALSE(lock.Held());
            } else {
                EXPECT_THROW(lock.Take(path), RuntimeError);
            }
            fault_injection::Disarm();
        }
        // The tool's way of asking says so in its error.
        fault_injection::Arm(flock, fault_injection::Fault::kFail, c.error);
        try {
            FileLock().TryLock(path);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(std::string(error.what()).find("cannot lock files") != std::string::npos,
                      c.noLocks)
                << error.what();
        }
        fault_injection::Disarm();
    }
}

#endif

}  // namespace
}  // namespace vartomel

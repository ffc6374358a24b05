#pragma once
// The system calls under every file operation of the game, in one place.
//
// A call that a signal interrupts (EINTR) is made again: the quit handlers
// are installed without SA_RESTART, so that a key wait wakes up at once, and
// a quit signal may well arrive in the middle of a read, a write or a flush.
// close() is the exception: the descriptor is gone even when it reports
// EINTR, so it is never repeated and EINTR counts as success.
//
// Each function returns what the system call returns, with errno set on a
// failure; the callers turn failures into runtime errors.
//
// Test builds (VARTOMEL_FAULT_INJECTION, on in the `test` presets and in no
// other build) number every call made through here, so that the crash tests
// can kill the process at a chosen call, the retry tests can make a chosen
// call fail with EINTR, and the tests of a failing save can make one fail
// with any error (a full disk). Nothing but a test's own code can arm it: there is no
// variable, file or option a player could set, and other builds do not
// contain it.

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace vartomel::sys {

int Open(const char* path, int flags, mode_t mode = 0);
// Closes fd; 0, or -1 with errno when the system reports a real failure.
int Close(int fd);
ssize_t Pread(int fd, void* buffer, std::size_t count, off_t offset);
ssize_t Pwrite(int fd, const void* buffer, std::size_t count, off_t offset);
int Fsync(int fd);
// Starts writing the file's dirty pages to the disk without waiting for
// them (sync_file_range with SYNC_FILE_RANGE_WRITE over the whole file).
int StartWriteBack(int fd);
int Ftruncate(int fd, off_t size);
int Fstat(int fd, struct stat* info);
int Fstatvfs(int fd, struct statvfs* info);
int Stat(const char* path, struct stat* info);
// Describes path itself: a symlink is described, not followed.
int Lstat(const char* path, struct stat* info);
// fcntl() with an int argument (F_SETFL, F_GETFL).
int Fcntl(int fd, int command, int argument);
int Rename(const char* from, const char* to);
int Unlink(const char* path);
int Mkdir(const char* path, mode_t mode);
int Rmdir(const char* path);
int Flock(int fd, int operation);

}  // namespace vartomel::sys

#ifdef VARTOMEL_FAULT_INJECTION
namespace vartomel::fault_injection {

enum class Fault {
    kKill,          // the process kills itself with SIGKILL before the call, as in a crash
    kKillMidWrite,  // a write puts half of its bytes, then the process is killed
    kInterrupt,     // the call fails once with EINTR, as if a signal had come
    kFail,          // the call is not made and fails with the error given to Arm (ENOSPC, EIO)
};

// Arms one fault for the call `call` counted from now: 1 is the next call.
// error is the errno of a kFail.
void Arm(std::uint64_t call, Fault fault, int error = 0);
void Disarm();
// Calls made since the last Arm or ResetCount.
std::uint64_t CallCount();
void ResetCount();

}  // namespace vartomel::fault_injection
#endif

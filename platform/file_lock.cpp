#include "platform/file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>

#include "platform/file_system.hpp"
#include "platform/runtime_error.hpp"
#include "platform/system_calls.hpp"

namespace vartomel {

FileLock::~FileLock() {
    if (fd_ >= 0) sys::Close(fd_);
}

namespace {

bool LocksNothing(int err) {
    return err == ENOLCK || err == ENOSYS || err == EOPNOTSUPP;
}

}  // namespace

FileLock::Outcome FileLock::Take(const std::string& path) {
    if (fd_ >= 0) return Outcome::kTaken;
    // Opened as a data file is: a symlink at its name would otherwise have
    // the lock file created wherever the link points.
    const int fd = OpenRegularFile(path, O_RDWR | O_CREAT, "lock");
    if (sys::Flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        sys::Close(fd);
        if (err == EWOULDBLOCK) return Outcome::kHeldByAnother;
        if (LocksNothing(err)) return Outcome::kNotSupported;
        throw RuntimeError(RuntimeErrorFromErrno(err, kAccessDenied), "lock", path,
                           std::strerror(err));
    }
    fd_ = fd;
    return Outcome::kTaken;
}

bool FileLock::TryLock(const std::string& path) {
    switch (Take(path)) {
        case Outcome::kTaken:
            return true;
        case Outcome::kHeldByAnother:
            return false;
        case Outcome::kNotSupported:
            break;
    }
    throw RuntimeError(kAccessDenied, "lock", path,
                       "the file system of this folder cannot lock files");
}

}  // namespace vartomel

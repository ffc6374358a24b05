#include "platform/file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>

#include "platform/runtime_error.hpp"
#include "platform/system_calls.hpp"

namespace vartomel {

FileLock::~FileLock() {
    if (fd_ >= 0) sys::Close(fd_);
}

bool FileLock::TryLock(const std::string& path) {
    if (fd_ >= 0) return true;
    const int fd = sys::Open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int err = errno;
        throw RuntimeError(RuntimeErrorFromErrno(err, kAccessDenied), "lock", path,
                           std::strerror(err));
    }
    if (sys::Flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        sys::Close(fd);
        if (err == EWOULDBLOCK) return false;
        throw RuntimeError(RuntimeErrorFromErrno(err, kAccessDenied), "lock", path,
                           std::strerror(err));
    }
    fd_ = fd;
    return true;
}

}  // namespace vartomel

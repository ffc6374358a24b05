#include "source/input_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/runtime_error.hpp"

namespace vartomel {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string Limit(std::uintmax_t bytes) {
    return std::to_string(bytes) + " bytes";
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

// Opens path for reading and refuses what is no regular file or is larger
// than mostBytes; returns the descriptor and sets size.
int OpenInput(const std::string& path, std::uintmax_t mostBytes, std::uintmax_t& size) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it changes
    // nothing for a regular file.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int err = errno;
        // O_NOFOLLOW: an input is the regular file at its name, never what a
        // link there leads to, as the game opens a world's files.
        if (err == ELOOP) throw InputRefused(path, "is a symbolic link, which is never followed");
        if (err == ENOENT) throw RuntimeError(kFileNotFound, "read", path, std::strerror(err));
        if (err == ENOTDIR) throw RuntimeError(kPathNotFound, "read", path, std::strerror(err));
        throw InputRefused(path, std::string("cannot be read: ") + std::strerror(err));
    }
    Descriptor file(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        throw InputRefused(path, std::string("cannot be read: ") + std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        throw InputRefused(path,
                           std::string("is ") + KindOf(status.st_mode) + ", not a regular file");
    size = static_cast<std::uintmax_t>(status.st_size);
    if (size > mostBytes)
        throw InputRefused(path, "is larger than any file of its kind can be (" + Limit(size) +
                                     "; at most " + Limit(mostBytes) + ")");
    return file.Release();
}

}  // namespace

std::uintmax_t RequireInputFile(const std::string& path, std::uintmax_t mostBytes) {
    std::uintmax_t size = 0;
    const Descriptor file(OpenInput(path, mostBytes, size));
    return size;
}

std::string ReadInputFile(const std::string& path, std::uintmax_t mostBytes) {
    std::uintmax_t size = 0;
    const Descriptor file(OpenInput(path, mostBytes, size));
    const int fd = file.Get();

    std::string bytes;
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    for (;;) {
        // One byte more than the limit tells a file that grew past it.
        if (done == bytes.size()) {
            if (done > mostBytes) break;
            bytes.resize(
                static_cast<std::size_t>(std::min<std::uintmax_t>(mostBytes + 1, done + 65536)));
        }
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw InputRefused(path, std::string("cannot be read: ") + std::strerror(errno));
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    if (done > mostBytes)
        throw InputRefused(
            path, "is larger than any file of its kind can be (at most " + Limit(mostBytes) + ")");
    bytes.resize(done);
    return bytes;
}

}  // namespace vartomel

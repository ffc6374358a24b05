#include "platform/late_release.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdint>
#include <thread>

#include "platform/system_calls.hpp"

namespace vartomel {

namespace {

// What a disk must have free beyond twice the size of a file to hold it.
constexpr std::uint64_t kRoomToSpare = std::uint64_t{64} << 20;

}  // namespace

bool LateRelease::Hold(const std::string& path) noexcept {
    struct stat info {};
    if (sys::Lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const int fd =
        sys::Open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    // Held, the file keeps its blocks while what replaces it takes new
    // ones: only where the disk has room to spare for both, so that a
    // nearly full disk sees what it saw without it.
    struct statvfs disk {};
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (sys::Fstatvfs(fd, &disk) != 0 ||
        std::uint64_t{disk.f_bavail} * disk.f_frsize < 2 * size + kRoomToSpare) {
        sys::Close(fd);
        return false;
    }
    try {
        held_.push_back(fd);
    } catch (...) {
        sys::Close(fd);
        return false;
    }
    return true;
}

LateRelease::~LateRelease() {
    if (held_.empty()) return;
    // The closes run beside the game, outside the numbered calls of the
    // file layer: a read-only descriptor of a file without a name, whose
    // close can fail in no way that matters.
    try {
        std::thread([held = held_] {
            for (const int fd : held) ::close(fd);
        }).detach();
        return;
    } catch (...) {
        // No thread to be had: the blocks are freed here and now.
    }
    for (const int fd : held_) ::close(fd);
}

}  // namespace vartomel

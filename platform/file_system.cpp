#include "platform/file_system.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/late_release.hpp"
#include "platform/record_file.hpp"
#include "platform/runtime_error.hpp"
#include "platform/system_calls.hpp"

namespace vartomel {

namespace {

// What a name holds instead of a regular file, as the refusal says it.
const char* NotARegularFile(mode_t mode) {
    if (S_ISLNK(mode)) return "is a symbolic link, which is never followed";
    if (S_ISDIR(mode)) return "is a directory";
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    return "is not a regular file";
}

[[noreturn]] void RefuseNonRegular(const std::string& path, const char* operation, mode_t mode) {
    throw RuntimeError(kAccessDenied, operation, path, NotARegularFile(mode));
}

// Every open of a data file: no symlink followed, no wait on a FIFO, no
// terminal taken as the controlling one, nothing left open in a child.
constexpr int kSafeOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Why a descriptor asked for to read and write can only read.
constexpr const char* kMayOnlyBeRead = "the file may only be read";
constexpr const char* kHasAnotherLink =
    "the file has another hard link, and a file with more than one name is never written in "
    "place";

[[noreturn]] void FailOpen(const std::string& path, const char* operation, int err) {
    // O_NOFOLLOW fails with ELOOP on a symlink at the name, O_EXCL with
    // EEXIST on anything at all; ELOOP can also mean a loop of links in the
    // directories above, which is told apart by asking for the name itself.
    struct stat info {};
    if ((err == ELOOP || err == EEXIST) && sys::Lstat(path.c_str(), &info) == 0 &&
        !S_ISREG(info.st_mode))
        RefuseNonRegular(path, operation, info.st_mode);
    if (err == EISDIR) RefuseNonRegular(path, operation, S_IFDIR);
    int number = RuntimeErrorFromErrno(err, kAccessDenied);
    if (err == ENOENT && !DirectoryOfExists(path)) number = kPathNotFound;
    throw RuntimeError(number, operation, path, std::strerror(err));
}

// Closes fd and reports the failure errno holds.
[[noreturn]] void CloseAndFail(int fd, const std::string& path, const char* operation,
                               int fallback) {
    const int err = errno;
    sys::Close(fd);
    throw RuntimeError(RuntimeErrorFromErrno(err, fallback), operation, path, std::strerror(err));
}

}  // namespace

void RequireRegularOrAbsent(const std::string& path, const char* operation) {
    if (const char* kind = NonRegularKind(path))
        throw RuntimeError(kAccessDenied, operation, path, kind);
}

const char* NonRegularKind(const std::string& path) {
    struct stat info {};
    if (sys::Lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return NotARegularFile(info.st_mode);
    return nullptr;
}

OpenedFile OpenDataFile(const std::string& path, int flags, const char* operation) {
    OpenedFile opened;
    const bool toWrite = (flags & O_ACCMODE) != O_RDONLY;
    opened.fd = sys::Open(path.c_str(), flags | kSafeOpenFlags, 0644);
    if (opened.fd < 0 && toWrite && (errno == EACCES || errno == EROFS) && !(flags & O_CREAT)) {
        // A file we may only read (a world shipped read-only) can still be
        // read; a write to it is refused.
        opened.fd = sys::Open(path.c_str(), O_RDONLY | kSafeOpenFlags);
        opened.readOnlyBecause = kMayOnlyBeRead;
    }
    if (opened.fd < 0) FailOpen(path, operation, errno);
    struct stat info {};
    if (sys::Fstat(opened.fd, &info) != 0) CloseAndFail(opened.fd, path, operation, kDiskReadError);
    if (!S_ISREG(info.st_mode)) {
        sys::Close(opened.fd);
        RefuseNonRegular(path, operation, info.st_mode);
    }
    if (toWrite && !opened.readOnlyBecause && info.st_nlink > 1) {
        // Opening wrote nothing (no O_TRUNC ever comes here): the file is
        // opened again to be read only, and must be the same file.
        sys::Close(opened.fd);
        opened.fd = sys::Open(path.c_str(), O_RDONLY | kSafeOpenFlags);
        if (opened.fd < 0) FailOpen(path, operation, errno);
        struct stat again {};
        if (sys::Fstat(opened.fd, &again) != 0)
            CloseAndFail(opened.fd, path, operation, kDiskReadError);
        if (again.st_dev != info.st_dev || again.st_ino != info.st_ino) {
            sys::Close(opened.fd);
            throw RuntimeError(kAccessDenied, operation, path,
                               "another file took the name while it was opened");
        }
        opened.readOnlyBecause = kHasAnotherLink;
    }
    // A regular file never blocks; the flag goes so that nothing later
    // depends on how a file system treats it.
    if (sys::Fcntl(opened.fd, F_SETFL, 0) != 0) {
        const int err = errno;
        sys::Close(opened.fd);
        throw RuntimeError(kAccessDenied, operation, path, std::strerror(err));
    }
    return opened;
}

int OpenRegularFile(const std::string& path, int flags, const char* operation) {
    return OpenDataFile(path, flags, operation).fd;
}

int CreateRegularFile(const std::string& path, const char* operation) {
    // Emptying the file in place (O_TRUNC) would empty and write whatever
    // other name the file has: the name goes, and a new file takes it.
    struct stat info {};
    if (sys::Lstat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) RefuseNonRegular(path, operation, info.st_mode);
        if (sys::Unlink(path.c_str()) != 0 && errno != ENOENT) {
            const int err = errno;
            throw RuntimeError(RuntimeErrorFromErrno(err, kAccessDenied), operation, path,
                               std::strerror(err));
        }
    }
    return OpenDataFile(path, O_RDWR | O_CREAT | O_EXCL, operation).fd;
}

bool FileExists(const std::string& path) {
    struct stat info {};
    if (sys::Lstat(path.c_str(), &info) == 0) return true;
    return !(errno == ENOENT || errno == ENOTDIR);
}

bool DirectoryOfExists(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    struct stat info {};
    return sys::Stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void CopyFileBytes(const std::string& source, const std::string& destination) {
    constexpr std::uint64_t kBlock = 20000;
    RecordFile from(source);
    RecordFile to(destination);
    from.Open(1);
    // The old file loses its name in the creating, and is freed later:
    // freeing it there would wait for any of its pages still being written.
    LateRelease old;
    old.Hold(destination);
    to.Create(1);
    const std::uint64_t size = from.SizeInBytes();
    const std::uint64_t copied = to.CopyInKernelFrom(from, size);
    if (copied < size) {
        // What the kernel did not copy goes through a buffer, and a failure
        // there is reported as any read or write of a record file is.
        std::vector<std::uint8_t> buffer(kBlock);
        for (std::uint64_t at = copied; at < size; at += kBlock) {
            const std::uint64_t count = size - at < kBlock ? size - at : kBlock;
            std::span<std::uint8_t> part(buffer.data(), static_cast<std::size_t>(count));
            from.SeekByte(at);
            from.ReadBlock(part);
            to.SeekByte(at);
            to.WriteBlock(part);
        }
    }
    from.Close();
    to.Close();
}

void StartWritingBack(const std::string& path) noexcept {
    const int fd = sys::Open(path.c_str(), O_RDONLY | kSafeOpenFlags);
    if (fd < 0) return;
    sys::StartWriteBack(fd);
    sys::Close(fd);
}

void RenameFile(const std::string& from, const std::string& to) {
    // rename() follows no symlink: one at `to` is replaced, its target left
    // alone, which a replacement past its commit point relies on. One at
    // `from` (no temporary this program wrote) would take a data file's
    // place, so it is refused.
    RequireRegularOrAbsent(from, "rename");
    if (sys::Rename(from.c_str(), to.c_str()) != 0) {
        const int err = errno;
        throw RuntimeError(RuntimeErrorFromErrno(err, kAccessDenied), "rename", from,
                           "to " + to + ": " + std::strerror(err));
    }
}

void MoveEntry(const std::string& from, const std::string& to) {
    if (sys::Rename(from.c_str(), to.c_str()) != 0) {
        const int err = errno;
        throw RuntimeError(RuntimeErrorFromErrno(err, kAccessDenied), "rename", from,
                           "to " + to + ": " + std::strerror(err));
    }
}

bool MakeDirectory(const std::string& path) {
    if (sys::Mkdir(path.c_str(), 0755) == 0) return true;
    const int err = errno;
    if (err == EEXIST) return false;
    throw RuntimeError(RuntimeErrorFromErrno(err, kDiskWriteError), "create", path,
                       std::strerror(err));
}

void FlushDirectory(const std::string& dir) {
    const int fd = sys::Open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        throw RuntimeError(RuntimeErrorFromErrno(err, kAccessDenied), "flush", dir,
                           std::strerror(err));
    }
    const int result = sys::Fsync(fd);
    const int err = errno;
    sys::Close(fd);
    if (result != 0 && err != EINVAL && err != EROFS)
        throw RuntimeError(kDiskWriteError, "flush", dir, std::strerror(err));
}

void RemoveEmptyDirectoryQuietly(const std::string& path) noexcept {
    sys::Rmdir(path.c_str());
}

void RemoveFileQuietly(const std::string& path) noexcept {
    sys::Unlink(path.c_str());
}

void DeleteFile(const std::string& path) {
    RecordFile file(path);
    file.Delete();
}

std::string CurrentDataDirectory() {
    std::vector<char> buffer(256);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            const int err = errno;
            throw RuntimeError(
                err == ENOENT ? kPathNotFound : RuntimeErrorFromErrno(err, kPathNotFound), "expand",
                "Vartomel.exe", std::string("current directory: ") + std::strerror(err));
        }
        buffer.resize(buffer.size() * 2);
    }
    std::string dir(buffer.data());
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace vartomel

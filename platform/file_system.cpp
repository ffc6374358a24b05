#include "platform/file_system.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/record_file.hpp"
#include "platform/runtime_error.hpp"
#include "platform/system_calls.hpp"

namespace vartomel {

bool FileExists(const std::string& path) {
    struct stat info {};
    if (sys::Stat(path.c_str(), &info) == 0) return true;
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

void RenameFile(const std::string& from, const std::string& to) {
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

#include "platform/record_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/file_system.hpp"
#include "platform/runtime_error.hpp"
#include "platform/system_calls.hpp"

namespace vartomel {

RecordFile::~RecordFile() {
    if (fd_ >= 0) sys::Close(fd_);
}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(other.fd_),
      recordSize_(other.recordSize_),
      position_(other.position_) {
    other.fd_ = -1;
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) sys::Close(fd_);
        path_ = std::move(other.path_);
        fd_ = other.fd_;
        recordSize_ = other.recordSize_;
        position_ = other.position_;
        other.fd_ = -1;
    }
    return *this;
}

void RecordFile::Bind(std::string path) {
    if (fd_ >= 0) sys::Close(fd_);
    fd_ = -1;
    path_ = std::move(path);
}

void RecordFile::Fail(const char* operation, int number, const std::string& detail) const {
    throw RuntimeError(number, operation, path_, detail);
}

void RecordFile::RequireOpen(const char* operation) const {
    if (fd_ < 0) Fail(operation, kAccessDenied, "file not open");
}

void RecordFile::OpenWith(int flags, const char* operation, std::uint32_t recordSize) {
    if (recordSize == 0) Fail(operation, kRangeCheckError, "record size 0");
    if (fd_ >= 0) {
        sys::Close(fd_);
        fd_ = -1;
    }
    fd_ = OpenRegularFile(path_, flags, operation);
    recordSize_ = recordSize;
    position_ = 0;
}

void RecordFile::Open(std::uint32_t recordSize) {
    OpenWith(O_RDWR, "open", recordSize);
}

void RecordFile::Create(std::uint32_t recordSize) {
    OpenWith(O_RDWR | O_CREAT | O_TRUNC, "create", recordSize);
}

void RecordFile::Close() {
    RequireOpen("close");
    const int fd = fd_;
    fd_ = -1;
    if (sys::Close(fd) != 0) Fail("close", kDiskWriteError, std::strerror(errno));
}

void RecordFile::Delete() {
    if (fd_ >= 0) Fail("delete", kAccessDenied, "file is open");
    if (sys::Unlink(path_.c_str()) != 0) {
        const int err = errno;
        int number = RuntimeErrorFromErrno(err, kAccessDenied);
        if (err == ENOENT && !DirectoryOfExists(path_)) number = kPathNotFound;
        Fail("delete", number, std::strerror(err));
    }
}

void RecordFile::SeekRecord(std::uint64_t record) {
    RequireOpen("seek");
    if (record > std::numeric_limits<std::uint64_t>::max() / recordSize_)
        Fail("seek", kDiskReadError, "record number out of range");
    position_ = record * recordSize_;
}

void RecordFile::SeekByte(std::uint64_t byte) {
    RequireOpen("seek");
    position_ = byte;
}

void RecordFile::ReadRecord(std::span<std::uint8_t> record) {
    if (record.size() != recordSize_) Fail("read", kDiskReadError, "record size mismatch");
    ReadBlock(record);
}

void RecordFile::WriteRecord(std::span<const std::uint8_t> record) {
    if (record.size() != recordSize_) Fail("write", kDiskWriteError, "record size mismatch");
    WriteBlock(record);
}

void RecordFile::ReadBlock(std::span<std::uint8_t> bytes) {
    RequireOpen("read");
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = sys::Pread(fd_, bytes.data() + done, bytes.size() - done,
                                       static_cast<off_t>(position_ + done));
        if (got < 0) {
            Fail("read", RuntimeErrorFromErrno(errno, kDiskReadError), std::strerror(errno));
        }
        if (got == 0) Fail("read", kDiskReadError, "beyond the end of the file");
        done += static_cast<std::size_t>(got);
    }
    position_ += done;
}

void RecordFile::WriteBlock(std::span<const std::uint8_t> bytes) {
    RequireOpen("write");
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = sys::Pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                        static_cast<off_t>(position_ + done));
        if (put < 0) {
            Fail("write", errno == EBADF ? kAccessDenied : kDiskWriteError, std::strerror(errno));
        }
        if (put == 0) Fail("write", kDiskWriteError, "nothing written");
        done += static_cast<std::size_t>(put);
    }
    position_ += done;
}

std::uint64_t RecordFile::SizeInBytes() const {
    RequireOpen("size");
    struct stat info {};
    if (sys::Fstat(fd_, &info) != 0) Fail("size", kDiskReadError, std::strerror(errno));
    return static_cast<std::uint64_t>(info.st_size);
}

void RecordFile::SetSizeInBytes(std::uint64_t size) {
    RequireOpen("write");
    if (size > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
        Fail("write", kDiskWriteError, "size beyond what a file can hold");
    if (sys::Ftruncate(fd_, static_cast<off_t>(size)) != 0)
        Fail("write", kDiskWriteError, std::strerror(errno));
}

std::uint64_t RecordFile::CopyInKernelFrom(const RecordFile& source, std::uint64_t size) {
    RequireOpen("copy");
    source.RequireOpen("copy");
#ifdef __EMSCRIPTEN__
    // The browser's file system has no in-kernel copy; the caller copies
    // through its buffer.
    static_cast<void>(size);
    return 0;
#else
    loff_t from = 0;
    loff_t to = 0;
    while (static_cast<std::uint64_t>(from) < size) {
        const ssize_t copied =
            ::copy_file_range(source.fd_, &from, fd_, &to,
                              static_cast<std::size_t>(size - static_cast<std::uint64_t>(from)), 0);
        if (copied < 0 && errno == EINTR) continue;
        if (copied <= 0) break;
    }
    return static_cast<std::uint64_t>(from);
#endif
}

std::uint64_t RecordFile::SizeInRecords() const {
    return SizeInBytes() / recordSize_;
}

void RecordFile::Flush() {
    RequireOpen("flush");
    if (sys::Fsync(fd_) != 0) Fail("flush", kDiskWriteError, std::strerror(errno));
}

}  // namespace vartomel

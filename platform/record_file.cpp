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
    Release();
}

void RecordFile::Release() noexcept {
    if (fd_ < 0) return;
    try {
        if (memoryChanged_) WriteBackMemory("close");
    } catch (const RuntimeError&) {
        // Nothing can report it here; the file keeps what reached it.
    }
    sys::Close(fd_);
    fd_ = -1;
    readOnlyBecause_ = nullptr;
    memoryChanged_ = false;
    memory_.clear();
}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(other.fd_),
      readOnlyBecause_(other.readOnlyBecause_),
      inMemory_(other.inMemory_),
      memoryChanged_(other.memoryChanged_),
      memory_(std::move(other.memory_)),
      recordSize_(other.recordSize_),
      position_(other.position_),
      readsNoted_(other.readsNoted_) {
    other.fd_ = -1;
    other.memoryChanged_ = false;
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
    if (this != &other) {
        Release();
        path_ = std::move(other.path_);
        fd_ = other.fd_;
        readOnlyBecause_ = other.readOnlyBecause_;
        inMemory_ = other.inMemory_;
        memoryChanged_ = other.memoryChanged_;
        memory_ = std::move(other.memory_);
        recordSize_ = other.recordSize_;
        position_ = other.position_;
        readsNoted_ = other.readsNoted_;
        other.fd_ = -1;
        other.memoryChanged_ = false;
    }
    return *this;
}

// A file still open is closed first under its old name, and a failure to write back its memory
// goes unreported there; a Close beforehand reports it.
void RecordFile::Bind(std::string path) {
    Release();
    path_ = std::move(path);
}

void RecordFile::HoldInMemory() {
    if (inMemory_) return;
    inMemory_ = true;
    if (fd_ >= 0) LoadIntoMemory("open");
}

void RecordFile::LoadIntoMemory(const char* operation) {
    struct stat info {};
    if (sys::Fstat(fd_, &info) != 0) Fail(operation, kDiskReadError, std::strerror(errno));
    memory_.assign(static_cast<std::size_t>(info.st_size), 0);
    memoryChanged_ = false;
    std::size_t done = 0;
    // One read may bring fewer bytes than asked for, so the loop goes on until the size found
    // above is reached.
    while (done < memory_.size()) {
        const ssize_t got =
            sys::Pread(fd_, memory_.data() + done, memory_.size() - done, static_cast<off_t>(done));
        if (got < 0)
            Fail(operation, RuntimeErrorFromErrno(errno, kDiskReadError), std::strerror(errno));
        if (got == 0) Fail(operation, kDiskReadError, "the file became shorter while read");
        done += static_cast<std::size_t>(got);
    }
}

void RecordFile::WriteBackMemory(const char* operation) {
    std::size_t done = 0;
    while (done < memory_.size()) {
        const ssize_t put = sys::Pwrite(fd_, memory_.data() + done, memory_.size() - done,
                                        static_cast<off_t>(done));
        if (put < 0) Fail(operation, kDiskWriteError, std::strerror(errno));
        if (put == 0) Fail(operation, kDiskWriteError, "nothing written");
        done += static_cast<std::size_t>(put);
    }
    // The memory may have been made shorter than the file: with 300 bytes on the disk and 100 in
    // memory, the loop rewrites the first 100 and this cut drops the other 200.
    if (sys::Ftruncate(fd_, static_cast<off_t>(memory_.size())) != 0)
        Fail(operation, kDiskWriteError, std::strerror(errno));
    // Cleared only after the writes and the cut have succeeded, so that after a failed flush the
    // next one writes everything again from byte 0.
    memoryChanged_ = false;
}

void RecordFile::Fail(const char* operation, int number, const std::string& detail) const {
    throw RuntimeError(number, operation, path_, detail);
}

void RecordFile::RequireOpen(const char* operation) const {
    if (fd_ < 0) Fail(operation, kAccessDenied, "file not open");
}

void RecordFile::RequireWritable(const char* operation) const {
    RequireOpen(operation);
    if (readOnlyBecause_) Fail(operation, kAccessDenied, readOnlyBecause_);
}

void RecordFile::OpenWith(bool create, const char* operation, std::uint32_t recordSize) {
    if (recordSize == 0) Fail(operation, kRangeCheckError, "record size 0");
    if (memoryChanged_) WriteBackMemory(operation);
    Release();
    if (create) {
        fd_ = CreateRegularFile(path_, operation);
    } else {
        const OpenedFile opened = OpenDataFile(path_, O_RDWR, operation);
        fd_ = opened.fd;
        readOnlyBecause_ = opened.readOnlyBecause;
    }
    recordSize_ = recordSize;
    position_ = 0;
    if (inMemory_) LoadIntoMemory(operation);
}

void RecordFile::Open(std::uint32_t recordSize) {
    OpenWith(false, "open", recordSize);
}

void RecordFile::Create(std::uint32_t recordSize) {
    OpenWith(true, "create", recordSize);
}

void RecordFile::Close() {
    RequireOpen("close");
    if (memoryChanged_) {
        try {
            WriteBackMemory("close");
        } catch (const RuntimeError&) {
            sys::Close(fd_);
            fd_ = -1;
            readOnlyBecause_ = nullptr;
            memoryChanged_ = false;
            throw;
        }
    }
    memory_.clear();
    const int fd = fd_;
    fd_ = -1;
    readOnlyBecause_ = nullptr;
    if (sys::Close(fd) != 0) Fail("close", kDiskWriteError, std::strerror(errno));
}

void RecordFile::Delete() {
    if (fd_ >= 0) Fail("delete", kAccessDenied, "file is open");
    if (sys::Unlink(path_.c_str()) != 0) {
        const int err = errno;
        int number = RuntimeErrorFromErrno(err, kAccessDenied);
        // ENOENT is reported both for a missing file and for a missing directory on the way to it;
        // looking for the directory tells them apart. The error was saved in err because this
        // search may change errno.
        if (err == ENOENT && !DirectoryOfExists(path_)) number = kPathNotFound;
        Fail("delete", number, std::strerror(err));
    }
}

void RecordFile::SeekRecord(std::uint64_t record) {
    RequireOpen("seek");
    // Dividing the largest value avoids the overflow that the product itself could run into.
    // Records count from 0, so record 3 of 128 bytes starts at byte 384. A position beyond the end
    // is accepted here; a read there fails, a write lengthens the file.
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
    if (readsNoted_ != nullptr && !bytes.empty())
        for (std::uint64_t r = position_ / recordSize_;
             r <= (position_ + bytes.size() - 1) / recordSize_; ++r)
            readsNoted_->push_back(r);
    if (inMemory_ && !bytes.empty()) {
        if (position_ > memory_.size() || bytes.size() > memory_.size() - position_)
            Fail("read", kDiskReadError, "beyond the end of the file");
        std::memcpy(bytes.data(), memory_.data() + position_, bytes.size());
        position_ += bytes.size();
        return;
    }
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
    RequireWritable("write");
    if (inMemory_) {
        if (bytes.empty()) return;
        if (position_ >
            static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()) - bytes.size())
            Fail("write", kDiskWriteError, "beyond what a file can hold");
        const std::uint64_t end = position_ + bytes.size();
        if (end > memory_.size()) memory_.resize(static_cast<std::size_t>(end), 0);
        std::memcpy(memory_.data() + position_, bytes.data(), bytes.size());
        position_ = end;
        memoryChanged_ = true;
        return;
    }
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
    if (inMemory_) return memory_.size();
    struct stat info {};
    if (sys::Fstat(fd_, &info) != 0) Fail("size", kDiskReadError, std::strerror(errno));
    return static_cast<std::uint64_t>(info.st_size);
}

void RecordFile::SetSizeInBytes(std::uint64_t size) {
    RequireWritable("write");
    if (size > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
        Fail("write", kDiskWriteError, "size beyond what a file can hold");
    if (inMemory_) {
        memory_.resize(static_cast<std::size_t>(size), 0);
        memoryChanged_ = true;
        return;
    }
    if (sys::Ftruncate(fd_, static_cast<off_t>(size)) != 0)
        Fail("write", kDiskWriteError, std::strerror(errno));
}

std::uint64_t RecordFile::CopyInKernelFrom(const RecordFile& source, std::uint64_t size) {
    RequireWritable("copy");
    source.RequireOpen("copy");
    // Bytes held in memory are copied by the caller.
    if (inMemory_ || source.inMemory_) return 0;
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

// An incomplete record at the end is not counted: 1050 bytes in records of 100 give 10.
std::uint64_t RecordFile::SizeInRecords() const {
    return SizeInBytes() / recordSize_;
}

void RecordFile::Flush() {
    RequireOpen("flush");
    // Must come before the fsync, which forces to the disk only what has reached the file.
    if (memoryChanged_) WriteBackMemory("flush");
    if (sys::Fsync(fd_) != 0) Fail("flush", kDiskWriteError, std::strerror(errno));
}

}  // namespace vartomel

#pragma once
// A data file as the game uses it: bound to a name once, then opened with a
// record size, positioned on a record or a byte, and read or written a record
// or a block at a time. Every operation is checked; a failure throws
// RuntimeError naming the error number, the operation and the file. A read
// that cannot be satisfied in full is a failure, never a short read. Only a
// regular file is opened or created, never through a symlink at its name
// (OpenRegularFile in platform/file_system.hpp).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vartomel {

class RecordFile {
  public:
    RecordFile() = default;
    explicit RecordFile(std::string path) : path_(std::move(path)) {}
    ~RecordFile();

    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&& other) noexcept;

    void Bind(std::string path);
    const std::string& Path() const { return path_; }
    bool IsOpen() const { return fd_ >= 0; }
    std::uint32_t RecordSize() const { return recordSize_; }

    // Opens the existing file (reopening it if it is open) at byte 0. A file
    // that may not be written in place (read-only, or with another hard
    // link: OpenDataFile) is opened to be read, and a write to it (a block,
    // a size, a copy into it) is refused with runtime error 5 saying why.
    void Open(std::uint32_t recordSize);
    // Makes the file anew, empty, and opens it at byte 0: a file that had
    // the name loses it first, and is never emptied or written
    // (CreateRegularFile); descriptors open on it keep it.
    void Create(std::uint32_t recordSize);
    void Close();
    // Deletes the file; it must not be open.
    void Delete();

    void SeekRecord(std::uint64_t record);
    void SeekByte(std::uint64_t byte);
    std::uint64_t Position() const { return position_; }

    // One record of RecordSize() bytes at the current position; the position advances.
    void ReadRecord(std::span<std::uint8_t> record);
    void WriteRecord(std::span<const std::uint8_t> record);
    // Any number of bytes at the current position; the position advances.
    void ReadBlock(std::span<std::uint8_t> bytes);
    void WriteBlock(std::span<const std::uint8_t> bytes);

    std::uint64_t SizeInBytes() const;
    // Cuts the file or lengthens it to size bytes; new bytes are zeros (a
    // hole, where the file system has them).
    void SetSizeInBytes(std::uint64_t size);
    std::uint64_t SizeInRecords() const;

    // Copies the first size bytes of source to the start of this file in
    // the kernel, without the bytes passing through this process (the file
    // system may share the blocks instead). Returns how far it got: short of
    // size when the kernel offers no such copy for these files or stops for
    // any reason, and the caller copies the rest itself. Positions stay.
    std::uint64_t CopyInKernelFrom(const RecordFile& source, std::uint64_t size);

    // Forces what has been written to the disk.
    void Flush();

    // From now on (and at every later open) the file's bytes are read into
    // memory when it is opened, and reads, writes and sizes work on them
    // there, with the same checks and errors; what was written reaches the
    // file when it is closed or flushed. For a run that does not need its
    // files on the disk after each command (the solver plays millions of
    // commands on files in a scratch folder).
    void HoldInMemory();
    bool HeldInMemory() const { return inMemory_; }

    // While set (not null), every read appends the numbers of the records
    // (of RecordSize() bytes) it touched, in order, to `records`: for a run
    // that must know which records a command read (the solver's cache of
    // command results). Set it to null again before `records` goes.
    void NoteReadsInto(std::vector<std::uint64_t>* records) { readsNoted_ = records; }

  private:
    void OpenWith(bool create, const char* operation, std::uint32_t recordSize);
    void RequireOpen(const char* operation) const;
    void RequireWritable(const char* operation) const;
    [[noreturn]] void Fail(const char* operation, int number, const std::string& detail = {}) const;

    // Closes the file without reporting a failure, writing back what it
    // holds in memory as far as it can.
    void Release() noexcept;
    void LoadIntoMemory(const char* operation);
    void WriteBackMemory(const char* operation);

    std::string path_;
    int fd_ = -1;
    // Why the open file can only be read; nullptr when it can be written.
    const char* readOnlyBecause_ = nullptr;
    bool inMemory_ = false;
    bool memoryChanged_ = false;
    std::vector<std::uint8_t> memory_;
    std::uint32_t recordSize_ = 1;
    std::uint64_t position_ = 0;
    std::vector<std::uint64_t>* readsNoted_ = nullptr;
};

}  // namespace vartomel

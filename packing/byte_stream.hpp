#pragma once
// The two ends the packer and the unpacker move bytes between: a source read
// at any offset and a sink appended to. Files back them in the game; memory
// backs them in tests and in the fuzzer, so that the same code runs on both.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/record_file.hpp"

namespace vartomel {

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // The file name that failures report.
    virtual const std::string& Name() const = 0;
    virtual std::uint64_t Size() const = 0;
    // Fills bytes from offset on; reading past Size() is a RuntimeError 100.
    virtual void ReadAt(std::uint64_t offset, std::span<std::uint8_t> bytes) = 0;
};

class ByteSink {
  public:
    virtual ~ByteSink() = default;
    virtual void Append(std::span<const std::uint8_t> bytes) = 0;
    // Whether AppendZeros costs less than appending the zeros: a file that
    // leaves them unwritten.
    virtual bool LeavesZerosUnwritten() const { return false; }
    // Appends count zero bytes to a sink that started empty.
    virtual void AppendZeros(std::uint64_t count);
    // Every byte is appended: a file that left zeros at its end unwritten
    // gets its whole size.
    virtual void Finish() {}
};

// How a file sink stores zero bytes: written like any others, or left as a
// hole where the file system has them, which reads back as zeros and costs
// neither writing nor space. Holes suit a file that is only ever read: one
// that is copied or written into later is better written whole.
enum class ZeroBytes { kWritten, kLeftAsHoles };

// An open RecordFile; its size is taken once, when the source is made.
class FileByteSource final : public ByteSource {
  public:
    explicit FileByteSource(RecordFile& file) : file_(file), size_(file.SizeInBytes()) {}
    const std::string& Name() const override { return file_.Path(); }
    std::uint64_t Size() const override { return size_; }
    void ReadAt(std::uint64_t offset, std::span<std::uint8_t> bytes) override;

  private:
    RecordFile& file_;
    std::uint64_t size_;
};

// Appends at the open RecordFile's current position.
class FileByteSink final : public ByteSink {
  public:
    explicit FileByteSink(RecordFile& file, ZeroBytes zeros = ZeroBytes::kWritten)
        : file_(file), zeros_(zeros) {}
    void Append(std::span<const std::uint8_t> bytes) override {
        file_.WriteBlock(bytes);
        if (!bytes.empty()) endUnwritten_ = false;
    }
    bool LeavesZerosUnwritten() const override { return zeros_ == ZeroBytes::kLeftAsHoles; }
    void AppendZeros(std::uint64_t count) override;
    void Finish() override;

  private:
    RecordFile& file_;
    ZeroBytes zeros_;
    bool endUnwritten_ = false;  // zeros were left at the end, and the size not yet set
};

// Bytes the caller keeps alive for as long as the source is used.
class MemoryByteSource final : public ByteSource {
  public:
    MemoryByteSource(std::string name, std::span<const std::uint8_t> bytes)
        : name_(std::move(name)), bytes_(bytes) {}
    const std::string& Name() const override { return name_; }
    std::uint64_t Size() const override { return bytes_.size(); }
    void ReadAt(std::uint64_t offset, std::span<std::uint8_t> bytes) override;

  private:
    std::string name_;
    std::span<const std::uint8_t> bytes_;
};

class MemoryByteSink final : public ByteSink {
  public:
    void Append(std::span<const std::uint8_t> bytes) override {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace vartomel

/*
 * Appends runs of zeros to a sink, written out or skipped as holes, and reads from files and
 * memory at a given offset.
 */
#include "packing/byte_stream.hpp"

#include <algorithm>
#include <cstring>

#include "platform/runtime_error.hpp"

namespace vartomel {

void ByteSink::AppendZeros(std::uint64_t count) {
    static constexpr std::uint8_t kZeros[4096] = {};
    while (count > 0) {
        const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(count, sizeof kZeros));
        Append({kZeros, part});
        count -= part;
    }
}

void FileByteSink::AppendZeros(std::uint64_t count) {
    if (zeros_ == ZeroBytes::kWritten) {
        ByteSink::AppendZeros(count);
        return;
    }
    if (count == 0) return;
    // Seeking alone does not lengthen the file; a later Append or Finish does.
    file_.SeekByte(file_.Position() + count);
    endUnwritten_ = true;
}

void FileByteSink::Finish() {
    // After 10 bytes and 4096 skipped zeros the size becomes 4106.
    if (endUnwritten_) file_.SetSizeInBytes(file_.Position());
    endUnwritten_ = false;
}

void FileByteSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> bytes) {
    file_.SeekByte(offset);
    file_.ReadBlock(bytes);
}

void MemoryByteSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> bytes) {
    // Subtracting after the first test cannot wrap, as offset + size could: of 10 bytes, offset 8
    // allows 2.
    if (offset > bytes_.size() || bytes.size() > bytes_.size() - offset)
        throw RuntimeError(kDiskReadError, "read", name_, "beyond the end of the file");
    if (!bytes.empty()) std::memcpy(bytes.data(), bytes_.data() + offset, bytes.size());
}

}  // namespace vartomel

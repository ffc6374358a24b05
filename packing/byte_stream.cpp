#include "packing/byte_stream.hpp"

#include <cstring>

#include "platform/runtime_error.hpp"

namespace vartomel {

void FileByteSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> bytes) {
    file_.SeekByte(offset);
    file_.ReadBlock(bytes);
}

void MemoryByteSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> bytes) {
    if (offset > bytes_.size() || bytes.size() > bytes_.size() - offset)
        throw RuntimeError(kDiskReadError, "read", name_, "beyond the end of the file");
    if (!bytes.empty()) std::memcpy(bytes.data(), bytes_.data() + offset, bytes.size());
}

}  // namespace vartomel

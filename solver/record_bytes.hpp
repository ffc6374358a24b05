#pragma once
// The bytes of a record in memory, and a record from bytes.

#include <cstdint>
#include <cstring>
#include <span>

namespace vartomel {

template <typename Record>
std::span<const std::uint8_t> BytesOf(const Record& record) {
    return {reinterpret_cast<const std::uint8_t*>(&record), sizeof record};
}

template <typename Record>
void SetFrom(Record& record, std::span<const std::uint8_t> bytes) {
    std::memcpy(static_cast<void*>(&record), bytes.data(), sizeof record);
}

inline bool SameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

}  // namespace vartomel

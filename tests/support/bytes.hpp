#pragma once
// Building byte strings in tests: runs of one byte, and concatenation.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vartomel::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Repeat(std::uint8_t byte, std::size_t count) {
    return Bytes(count, byte);
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

}  // namespace vartomel::testing

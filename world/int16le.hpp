#pragma once
// A signed 16-bit little-endian number as world records store it: two bytes,
// no alignment, so that a record struct is its file format byte for byte.

#include <cstdint>

namespace vartomel {

struct Int16LE {
    std::uint8_t bytes[2] = {0, 0};

    Int16LE() = default;
    constexpr Int16LE(std::int16_t value) { Set(value); }

    constexpr std::int16_t Get() const {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
    }
    constexpr void Set(std::int16_t value) {
        const auto raw = static_cast<std::uint16_t>(value);
        bytes[0] = static_cast<std::uint8_t>(raw & 0xFF);
        bytes[1] = static_cast<std::uint8_t>(raw >> 8);
    }
    constexpr operator std::int16_t() const { return Get(); }
    constexpr Int16LE& operator=(std::int16_t value) {
        Set(value);
        return *this;
    }
};
static_assert(sizeof(Int16LE) == 2 && alignof(Int16LE) == 1);

}  // namespace vartomel

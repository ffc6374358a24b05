#pragma once
// A name as world records store it: one length byte and up to 30 characters
// in code page 852, 31 bytes in all. A length byte above 30 (damaged data)
// reads as 30: a name never reaches outside its 31 bytes.

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace vartomel {

struct NameString {
    static constexpr std::size_t kCapacity = 30;

    std::uint8_t length = 0;
    std::uint8_t characters[kCapacity] = {};

    std::string_view View() const {
        return {reinterpret_cast<const char*>(characters),
                std::min<std::size_t>(length, kCapacity)};
    }
    bool Empty() const { return length == 0; }
    // Stores the first 30 characters of text; the bytes behind them are cleared.
    void Set(std::string_view text) {
        const std::size_t n = std::min(text.size(), kCapacity);
        length = static_cast<std::uint8_t>(n);
        std::fill(std::begin(characters), std::end(characters), std::uint8_t{0});
        std::copy_n(text.begin(), n, characters);
    }
};
static_assert(sizeof(NameString) == 31 && alignof(NameString) == 1);

}  // namespace vartomel

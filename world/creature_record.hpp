#pragma once
// A creature the hero can examine: what examining it shows, its name, and
// where it is. Records of hlemzy.dta (base), hlemh.dta (working copy) and
// hlems.dta (saved), numbered from 0.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "world/int16le.hpp"

namespace vartomel {

struct CreatureRecord {
    std::uint8_t text[2000];
    // Length byte and up to 255 characters.
    std::uint8_t nameLength;
    std::uint8_t nameCharacters[255];
    // The location where the creature is; 0 for none.
    Int16LE location;

    std::string_view Name() const {
        return {reinterpret_cast<const char*>(nameCharacters), nameLength};
    }
};
static_assert(sizeof(CreatureRecord) == 2258);
static_assert(offsetof(CreatureRecord, text) == 0);
static_assert(offsetof(CreatureRecord, nameLength) == 2000);
static_assert(offsetof(CreatureRecord, location) == 2256);

}  // namespace vartomel

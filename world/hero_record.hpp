#pragma once
// The hero: what the hero carries and where the hero is. One record of
// gerhra.dta (working copy), geroj.dta (base) and saveg.dta (saved).

#include <cstddef>
#include <cstdint>

#include "world/int16le.hpp"

namespace vartomel {

inline constexpr std::size_t kCarriedSlots = 500;

struct HeroRecord {
    // Item numbers packed from slot 1 (index 0); 0 ends the list and slot 500
    // always stays 0.
    Int16LE carried[kCarriedSlots];
    // Location number, record location - 1 of hra.dta.
    Int16LE location;

    // Slot k counted from 1; 0 for a slot outside 1..500.
    std::int16_t CarriedSlot(std::size_t k) const {
        return k >= 1 && k <= kCarriedSlots ? carried[k - 1].Get() : 0;
    }
};
static_assert(sizeof(HeroRecord) == 1002);
static_assert(offsetof(HeroRecord, carried) == 0);
static_assert(offsetof(HeroRecord, location) == 1000);

}  // namespace vartomel

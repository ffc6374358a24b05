#pragma once
// Reading and writing a location of the working file by its number. Every
// location number comes from the world (an exit, a trigger's target or
// template, a location's own number, the hero's location) and is checked
// before it is used: a number that names no record of the file, below 1 or
// past its end, is a range check error naming the file, the record and what
// the number was.

#include <cstdint>
#include <string_view>

#include "world/world.hpp"

namespace vartomel {

void ReadLocation(World& world, std::int64_t number, LocationRecord& into, std::string_view what);
void WriteLocation(World& world, std::int64_t number, const LocationRecord& from,
                   std::string_view what);

// The in-memory current location, written back to the record of the hero's location.
void WriteCurrentLocation(World& world);
// The same, and the hero written back to the working hero file.
void FlushLocationAndHero(World& world);

}  // namespace vartomel

#pragma once
// The creatures of the working creature file, one record at a time in the
// world's creature buffer. Searches read from record 0 up to the end of the
// file and find nothing when no record fits.

#include <cstdint>
#include <optional>
#include <string_view>

#include "world/world.hpp"

namespace vartomel {

// The first record whose name equals name (the same bytes) and whose location
// is location; the record is left in world.creature.
std::optional<std::int64_t> FindCreature(World& world, std::string_view name,
                                         std::int16_t location);

// Sets the location of the record in world.creature and writes it back to its
// record.
void MoveCreature(World& world, std::int64_t record, std::int16_t location);

// The number of records of the working creature file.
std::int64_t CreatureCount(World& world);

// Reads record into world.creature.
void ReadCreature(World& world, std::int64_t record);

}  // namespace vartomel

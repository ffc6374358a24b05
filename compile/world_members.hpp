#pragma once
// Which numbers name a location or an item of the world: for a source (or a
// world named by the ids its decompiled source gives it) those with an id,
// else those whose records hold something. A world's numbering can have
// gaps (a source that pins its numbers from 40 leaves locations 1 to 39 as
// empty records): a gap is no place of the world, and neither the checker's
// messages nor the solver's lists name one.

#include <string>
#include <vector>

#include "compile/world_files.hpp"

namespace vartomel {

// ids by number - 1; empty (or too short) where the world has none.
bool IsWorldLocation(const WorldFiles& world, const std::vector<std::string>& ids, int number);
bool IsWorldItem(const WorldFiles& world, const std::vector<std::string>& ids, int number);

}  // namespace vartomel

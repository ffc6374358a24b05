#pragma once
// Which records of the location file can ever change in play. A record is
// written only as the hero's location (the location in memory laid back over
// it by a move or a rebuild) or as the target of a rebuild; the hero stands
// only where the new game starts or where an exit leads (an exit of any
// record: a rebuild copies a template's exits into its target). Every other
// record (the templates, the gaps, the places no exit leads to) keeps what
// the new game read, so positions need not hold it.

#include <cstddef>
#include <vector>

#include "compile/world_files.hpp"

namespace vartomel {

// By record (location number - 1): whether it can change.
std::vector<bool> RecordsThatCanChange(const WorldFiles& world);

}  // namespace vartomel

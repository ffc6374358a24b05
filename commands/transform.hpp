#pragma once
// The world changes by rewriting whole locations: a trigger's target location
// is rebuilt from its template location.

#include <cstddef>

#include "session/game.hpp"

namespace vartomel {

// Rebuilds the target of TriggerTable entry `entry` (1..20) from its template
// in the working location file, and moves the template's creatures into it
// in the working creature file. The current location is written back first;
// nothing on the screen changes, and the caller reads the current location
// again when it was the target.
//
// The target keeps its number, the takeable items lying in it (its fixed
// objects go), its own usable items and its creature names beyond the
// template's; it takes the template's exits, description, reveal and trigger
// tables, dangers, barriers and verbs, and gains the template's items and
// usable items after its own (as many as fit). Its creatures, one run of
// neighbouring records, are moved to no location; the template's creatures,
// found by name, move in. Each rebuild adds one to game.LocationsRebuilt.
void TransformLocation(Game& game, std::size_t entry);

}  // namespace vartomel

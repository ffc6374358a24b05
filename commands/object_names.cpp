#include "commands/object_names.hpp"

namespace vartomel {

// Not built yet: no name matches anything.
void ResolveObject(Game& game) { game.ResolvedItem = 0; }

}  // namespace vartomel

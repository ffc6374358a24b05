#include "commands/drop.hpp"

namespace vartomel {

// Not built yet: nothing happens.
void DropItem(Game&, ItemNumber) {}

}  // namespace vartomel

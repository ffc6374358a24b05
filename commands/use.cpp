#include "commands/use.hpp"

namespace vartomel {

// Not built yet: nothing happens.
void UseItem(Game&, ItemNumber) {}

}  // namespace vartomel

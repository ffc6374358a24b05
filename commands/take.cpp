#include "commands/take.hpp"

namespace vartomel {

// Not built yet: nothing happens.
void TakeItem(Game&, ItemNumber) {}

}  // namespace vartomel

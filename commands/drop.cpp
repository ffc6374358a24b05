#include "commands/drop.hpp"

namespace vartomel {

// Not built yet: nothing happens.
void DropItem(Game&, std::uint16_t) {}

}  // namespace vartomel

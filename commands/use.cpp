#include "commands/use.hpp"

namespace vartomel {

// Not built yet: nothing happens.
void UseItem(Game&, std::uint16_t) {}

}  // namespace vartomel

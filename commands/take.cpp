#include "commands/take.hpp"

namespace vartomel {

// Not built yet: nothing happens.
void TakeItem(Game&, std::uint16_t) {}

}  // namespace vartomel

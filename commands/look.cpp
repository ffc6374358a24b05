#include "commands/look.hpp"

namespace vartomel {

// Not built yet: there is no location to describe.
void LookAround(Game&) {}

}  // namespace vartomel

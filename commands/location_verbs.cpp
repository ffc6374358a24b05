#include "commands/location_verbs.hpp"

namespace vartomel {

// Not built yet: no location defines verbs.
void TryLocationVerb(Game&) {}

}  // namespace vartomel

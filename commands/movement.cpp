#include "commands/movement.hpp"

namespace vartomel {

// Not built yet: the hero stays where he is.
void MoveHero(Game&, int) {}

}  // namespace vartomel

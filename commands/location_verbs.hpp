#pragma once
#include "session/game.hpp"

namespace vartomel {

// Offers Verb to the verbs the current location defines; sets UseFlag when
// the location knows it.
void TryLocationVerb(Game& game);

}  // namespace vartomel

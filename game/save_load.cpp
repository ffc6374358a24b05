#include "game/save_load.hpp"

namespace vartomel {

// Not built yet: there are no working files to save or load.
void SavePosition(Game&) {}
void LoadPosition(Game&) {}

}  // namespace vartomel

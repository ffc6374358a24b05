#pragma once
// The item panels redrawn by the commands, from where they are scrolled to.

#include "session/game.hpp"

namespace vartomel {

void RedrawVisiblePanel(Game& game);
void RedrawInventoryPanel(Game& game);
// Both, the visible things first.
void RedrawItemPanels(Game& game);

}  // namespace vartomel

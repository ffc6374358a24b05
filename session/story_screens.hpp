#pragma once
// The screens that frame the story: the intro of every fresh game, the
// ending, the death screen, and the pause that holds a text on screen. Each
// shows its text in the message panel and waits for one key under a
// blinking prompt in the CPU panel.

#include <cstdint>

#include "session/game.hpp"

namespace vartomel {

void ShowIntro(Game& game);
void ShowEnding(Game& game);
// Shows the item's death text for the command that killed the hero, waits,
// and starts a new game (StartAgainAfterDeath).
void ShowDeath(Game& game, ItemNumber item);
// The new game after a death, whose CPU panel then says that ZPĚT takes
// the fatal command back (when the command is being noted for it).
void StartAgainAfterDeath(Game& game);
void PauseMore(Game& game);

}  // namespace vartomel

#pragma once
// The walk over one trigger list of the current location that taking,
// examining and using share: every entry that names the item rebuilds its
// target location from its template.

#include "session/game.hpp"

namespace vartomel {

// The text a command shows when the item fires the first entry of the list.
using TriggerTextStep = void (*)(World& world, MessagePanel& messages, Display& display,
                                 ItemNumber item);

// A trigger list whose first entry names no item (0 or below) is not walked.
bool IsEmptyTriggerList(const TriggerEntry (&list)[kTriggerEntries]);

// Copies list into TriggerTable and walks the copy up to its first empty
// entry. For each entry naming item: its text step when it is the first
// entry, DefaultTextPending cleared, the transformation, and when the target
// is the hero's location the location read afresh, the pause, its
// description, its visible things and its exits.
void FireTriggers(Game& game, ItemNumber item, const TriggerEntry (&list)[kTriggerEntries],
                  TriggerTextStep textStep);

}  // namespace vartomel

#pragma once
// The commands the solver tries in a position: the four moves; take,
// examine, use and drop of every name in sight or carried (the items lying
// in the location, unlisted ones too, the items carried, the creatures the
// location names); and each verb of the location. Lines are code page 852,
// written as a player types them (lower case). A verb a key script or the
// dispatcher would take for something else (a game command such as SAVE, a
// name of one or two letters, a line a key script reads as keys or a
// comment) is left out. No line comes twice.
//
// Commands that cannot change anything are left out: a move where the
// location has no exit, and, when no typed name fits two items
// (solver/item_order.hpp), a name typed with a verb that cannot find its
// item: a name is then taken only from the location, used only when carried
// or fixed here, dropped only when carried, and a creature's name is only
// examined.

#include <string>
#include <vector>

#include "session/game.hpp"

namespace vartomel {

std::vector<std::string> CommandsAt(const Game& game, bool namesAreUnique);

}  // namespace vartomel

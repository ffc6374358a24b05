#pragma once
// The commands the solver tries in a position: the four moves; take,
// examine, use and drop of every name in sight or carried (the items lying
// in the location, unlisted ones too, the items carried, the creatures the
// location names); and each verb of the location. Lines are code page 852,
// written as a player types them (lower case). A verb a key script or the
// dispatcher would take for something else (a game command such as SAVE, a
// name of one or two letters, a line a key script reads as keys or a
// comment) is left out. No line comes twice.

#include <string>
#include <vector>

#include "session/game.hpp"

namespace vartomel {

std::vector<std::string> CommandsAt(const Game& game);

}  // namespace vartomel

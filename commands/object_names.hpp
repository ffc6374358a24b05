#pragma once
#include <string_view>

#include "session/game.hpp"

namespace vartomel {

enum class MatchPass { kExact, kPrefix };

// Whether a candidate's name fits the typed text: exactly, or, for a text of
// three or more characters, as the beginning of the name. The name is
// upper-cased (ASCII letters only) first; the text is taken as it is.
bool NameMatches(std::string_view candidateName, std::string_view text, MatchPass pass);

// Finds the item that ObjectName names, searching where the command whose
// action flag is set may find it, and leaves its number in ResolvedItem (0
// when nothing matches).
void ResolveObject(Game& game);

}  // namespace vartomel

#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "session/game.hpp"

namespace vartomel {

enum class MatchPass { kExact, kPrefix };

// Whether a candidate's name fits the typed text: exactly, or, for a text of
// three or more characters, as the beginning of the name. The name is
// upper-cased (ASCII letters only) first; the text is taken as it is.
bool NameMatches(std::string_view candidateName, std::string_view text, MatchPass pass);

// The exact rules (NameMatches, exact pass then prefix pass), or the loose
// ones that are tried when the exact rules find nothing (commands/loose_names.hpp).
enum class Matching { kExact, kLoose };

// The name of candidate k of a list, or nothing when k is no candidate.
using CandidateName = std::function<std::optional<std::string_view>(std::size_t)>;

// The first of `count` candidates whose name fits text, the passes of the
// matching tried one after another over the whole list: a fit in an earlier
// pass anywhere beats a fit in a later pass before it.
std::optional<std::size_t> FindName(std::size_t count, const CandidateName& nameOf,
                                    std::string_view text, Matching matching);

// Finds the item that ObjectName names, searching where the command whose
// action flag is set may find it, and leaves its number in ResolvedItem (0
// when nothing matches). The exact rules search every such list first; only
// when they find nothing are the lists searched again with the loose ones.
void ResolveObject(Game& game);

}  // namespace vartomel

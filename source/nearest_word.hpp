#pragma once
// The word of a list nearest to a misspelt one, for "did you mean ...?":
// the fewest letters to add, drop, change or swap, and only when that is
// few enough for a typo (a third of the word, at least one).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vartomel {

std::size_t EditDistance(std::string_view a, std::string_view b);

std::optional<std::string> NearestWord(std::string_view word,
                                       const std::vector<std::string>& candidates);

// "; did you mean \"lamp\"?" or empty.
std::string DidYouMean(std::string_view word, const std::vector<std::string>& candidates);

}  // namespace vartomel

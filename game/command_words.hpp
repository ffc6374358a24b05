#pragma once
// Cutting a typed line into its words.

#include <string>
#include <string_view>

namespace vartomel {

// The first and the second word of a typed line (commands/player_words.hpp:
// a run of blanks and tabs separates two words, and those the line begins
// with count for nothing); empty when the line has no such word.
std::string FirstWord(std::string_view line);
std::string SecondWord(std::string_view line);

}  // namespace vartomel

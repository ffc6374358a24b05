#pragma once
// Cutting a typed line into its words.

#include <string>
#include <string_view>

namespace vartomel {

// Up to the first blank; empty when the line is empty or starts with a blank.
std::string FirstWord(std::string_view line);
// After the first blank up to the next blank or the end; exactly one blank
// separates the words, so two blanks after the first word give an empty one.
std::string SecondWord(std::string_view line);

}  // namespace vartomel

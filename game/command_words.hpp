#pragma once
// Cutting a typed line into its words, and the ASCII-only case changes that
// leave the Czech letters of code page 852 untouched.

#include <string>
#include <string_view>

namespace vartomel {

// Up to the first blank; empty when the line is empty or starts with a blank.
std::string FirstWord(std::string_view line);
// After the first blank up to the next blank or the end; exactly one blank
// separates the words, so two blanks after the first word give an empty one.
std::string SecondWord(std::string_view line);
std::string UpperCaseAscii(std::string_view text);
std::string LowerCaseAscii(std::string_view text);

}  // namespace vartomel

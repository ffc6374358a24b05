/*
 * Cuts words out of a typed line at blanks, without trimming.
 */
#include "game/command_words.hpp"

namespace vartomel {

std::string FirstWord(std::string_view line) {
    return std::string(line.substr(0, line.find(' ')));
}

std::string SecondWord(std::string_view line) {
    const auto blank = line.find(' ');
    // A line without a blank has no second word.
    if (blank == std::string_view::npos) return {};
    const std::string_view rest = line.substr(blank + 1);
    return std::string(rest.substr(0, rest.find(' ')));
}

}  // namespace vartomel

#include "game/command_words.hpp"

#include "commands/player_words.hpp"

namespace vartomel {

std::string FirstWord(std::string_view line) {
    std::size_t at = 0;
    return std::string(NextTypedWord(line, at));
}

std::string SecondWord(std::string_view line) {
    std::size_t at = 0;
    NextTypedWord(line, at);
    return std::string(NextTypedWord(line, at));
}

}  // namespace vartomel

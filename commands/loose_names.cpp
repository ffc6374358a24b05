/*
 * Compares a typed text with a name one word at a time, after both went through the same
 * plain-capitals conversion. The caller picks the pass, and one fitting word is enough.
 */
#include "commands/loose_names.hpp"

#include <algorithm>
#include <string>

#include "platform/cp852_letters.hpp"

namespace vartomel {

namespace {

constexpr std::size_t kShortestShared = 3;
constexpr std::size_t kLongestEnding = 2;

bool WordMatches(std::string_view word, std::string_view text, LoosePass pass) {
    switch (pass) {
        case LoosePass::kWord:
            return word == text;
        case LoosePass::kWordStart:
            return text.size() >= 3 && word.starts_with(text);
        case LoosePass::kEnding: {
            // The mismatch stops at the shorter word's end, so neither subtraction below can go
            // under zero. LIPOU and LIPA share LIP with two and one letters left, which fits; LES
            // and LESNIK leave three, which does not.
            const auto differ = std::mismatch(word.begin(), word.end(), text.begin(), text.end());
            const auto shared = static_cast<std::size_t>(differ.first - word.begin());
            return shared >= kShortestShared && word.size() - shared <= kLongestEnding &&
                   text.size() - shared <= kLongestEnding;
        }
    }
    return false;
}

}  // namespace

bool LooselyMatches(std::string_view candidateName, std::string_view text, LoosePass pass) {
    const std::string plainText = Cp852PlainCapitals(text);
    if (plainText.empty()) return false;
    const std::string name = Cp852PlainCapitals(candidateName);
    const std::string_view words = name;
    for (std::size_t start = 0; start < words.size();) {
        // The last word has no blank after it; the minimum turns npos into the name's length.
        const std::size_t blank = std::min(words.find(' ', start), words.size());
        const std::string_view word = words.substr(start, blank - start);
        if (!word.empty() && WordMatches(word, plainText, pass)) return true;
        start = blank + 1;
    }
    return false;
}

}  // namespace vartomel

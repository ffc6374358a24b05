#include "commands/player_words.hpp"

#include <algorithm>
#include <cstddef>

#include "platform/cp852.hpp"
#include "platform/cp852_letters.hpp"

namespace vartomel {

namespace {

using PlainWords = std::vector<std::string>;

// The words of a code page 852 text with neither case nor diacritics.
PlainWords PlainWordsOf(std::string_view line) {
    PlainWords words;
    for (const std::string_view word : TypedWords(line)) words.push_back(Cp852PlainCapitals(word));
    return words;
}

// The tables' words as they are compared, made once.
struct PlainTables {
    std::vector<PlainWords> rows;  // kPlayerWords, row by row
    PlainWords fillers;
};

const PlainTables& Plain() {
    static const PlainTables tables = [] {
        PlainTables plain;
        for (const PlayerWords& row : kPlayerWords)
            plain.rows.push_back(PlainWordsOf(Utf8ToCp852(row.words)));
        for (const std::string_view filler : kFillerWords)
            plain.fillers.push_back(Cp852PlainCapitals(Utf8ToCp852(filler)));
        return plain;
    }();
    return tables;
}

bool IsFiller(const std::string& word) {
    const PlainWords& fillers = Plain().fillers;
    return std::find(fillers.begin(), fillers.end(), word) != fillers.end();
}

// The row of kPlayerWords the words from `at` begin with, the longest
// first; `at` moves past its words.
const PlayerWords* RowAt(const PlainWords& words, std::size_t& at) {
    const PlayerWords* found = nullptr;
    std::size_t longest = 0;
    for (std::size_t r = 0; r < std::size(kPlayerWords); ++r) {
        const PlainWords& row = Plain().rows[r];
        if (row.size() <= longest || words.size() - at < row.size()) continue;
        if (std::equal(row.begin(), row.end(), words.begin() + static_cast<std::ptrdiff_t>(at))) {
            found = &kPlayerWords[r];
            longest = row.size();
        }
    }
    at += longest;
    return found;
}

void PassFillers(const PlainWords& words, std::size_t& at) {
    while (at < words.size() && IsFiller(words[at])) ++at;
}

// The direction the word at `at` names, by a direction's row or the
// engine's letter, or 0.
int DirectionAt(const PlainWords& words, std::size_t& at) {
    if (at >= words.size()) return 0;
    std::size_t next = at;
    const PlayerWords* row = RowAt(words, next);
    if (row != nullptr && row->kind == CommandKind::kMove && row->direction != 0) {
        at = next;
        return row->direction;
    }
    for (int direction = 1; direction <= kDirections; ++direction) {
        if (words[at] == DirectionLetter(direction)) {
            ++at;
            return direction;
        }
    }
    return 0;
}

// The item verb of the table of commands the word begins with.
std::optional<std::string_view> ItemVerbBegun(const std::string& word) {
    for (const CommandWords& row : kCommandTable) {
        if (!row.IsItemVerb()) continue;
        for (const std::string_view verb : row.verbs)
            if (!verb.empty() && word.starts_with(verb)) return verb;
    }
    return std::nullopt;
}

}  // namespace

std::string_view NextTypedWord(std::string_view line, std::size_t& at) {
    while (at < line.size() && SeparatesWords(line[at])) ++at;
    const std::size_t start = at;
    while (at < line.size() && !SeparatesWords(line[at])) ++at;
    return line.substr(start, at - start);
}

std::vector<std::string_view> TypedWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    for (std::string_view word = NextTypedWord(line, at); !word.empty();
         word = NextTypedWord(line, at))
        words.push_back(word);
    return words;
}

std::optional<EngineWords> InEngineWords(std::string_view line) {
    const std::vector<std::string_view> typed = TypedWords(line);
    const PlainWords words = PlainWordsOf(line);
    if (words.empty()) return std::nullopt;
    std::size_t at = 0;
    std::string verb;
    if (const PlayerWords* row = RowAt(words, at)) {
        int direction = row->direction;
        if (row->kind == CommandKind::kMove && direction == 0) {
            PassFillers(words, at);
            direction = DirectionAt(words, at);
            if (direction == 0) return std::nullopt;
        }
        verb = CommandOfKind(row->kind, direction)->Word();
    } else if (const auto itemVerb = ItemVerbBegun(words[0])) {
        verb = *itemVerb;
        at = 1;
    } else {
        return std::nullopt;
    }
    PassFillers(words, at);
    return EngineWords{verb, at < typed.size() ? std::string(typed[at]) : std::string()};
}

}  // namespace vartomel

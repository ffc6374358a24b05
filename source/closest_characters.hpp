#pragma once
// The typographic characters a Czech author types that code page 852 has no
// byte for, and what the world source writes in their place: the closest
// characters it has. Every other character without a byte stays an error.
// (The no-break space and the soft hyphen have bytes of their own.)

#include <string_view>

namespace vartomel {

struct ClosestCharacters {
    char32_t code;
    std::string_view written;
};

inline constexpr ClosestCharacters kClosestCharacters[] = {
    {U'\u201E', "\""},   // „ low double quote, which opens a Czech quotation
    {U'\u201C', "\""},   // “ which closes it
    {U'\u201D', "\""},   // ”
    {U'\u201A', "'"},    // ‚ low single quote
    {U'\u2018', "'"},    // ‘
    {U'\u2019', "'"},    // ’ also the typographic apostrophe
    {U'\u2013', "-"},    // – en dash
    {U'\u2014', "-"},    // — em dash
    {U'\u2026', "..."},  // … ellipsis
    {U'\u202F', " "},    // narrow no-break space
};

// What stands for the character in code page 852, or empty when it has no stand-in.
constexpr std::string_view ClosestCp852(char32_t code) {
    for (const ClosestCharacters& closest : kClosestCharacters)
        if (closest.code == code) return closest.written;
    return {};
}

}  // namespace vartomel

#pragma once
// The letters of code page 852 beyond ASCII: which capital belongs to which
// small letter, and which ASCII letter each is written with once its
// diacritic is taken off. One table lists them; the byte tables for changing
// case and for stripping diacritics are derived from it at compile time, so
// the two can never disagree about a letter.
//
// The player types Czech letters in either case and often without their
// diacritics; the loose comparison of names (commands/loose_names.hpp)
// compares what is left after both.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cp852.hpp"

namespace vartomel {

namespace cp852_detail {

struct Letter {
    char32_t capital;
    char32_t small;
    char base;  // the small ASCII letter it is written with
};

// Every letter pair of code page 852 outside ASCII. The sharp s (0xE1) has no
// capital in the code page and no single ASCII letter, so it is not here and
// stays as it is.
inline constexpr Letter kLetters[] = {
    {U'Á', U'á', 'a'}, {U'Â', U'â', 'a'}, {U'Ä', U'ä', 'a'}, {U'Ă', U'ă', 'a'}, {U'Ą', U'ą', 'a'},
    {U'Ć', U'ć', 'c'}, {U'Ç', U'ç', 'c'}, {U'Č', U'č', 'c'}, {U'Ď', U'ď', 'd'}, {U'Đ', U'đ', 'd'},
    {U'É', U'é', 'e'}, {U'Ë', U'ë', 'e'}, {U'Ě', U'ě', 'e'}, {U'Ę', U'ę', 'e'}, {U'Í', U'í', 'i'},
    {U'Î', U'î', 'i'}, {U'Ĺ', U'ĺ', 'l'}, {U'Ľ', U'ľ', 'l'}, {U'Ł', U'ł', 'l'}, {U'Ń', U'ń', 'n'},
    {U'Ň', U'ň', 'n'}, {U'Ó', U'ó', 'o'}, {U'Ô', U'ô', 'o'}, {U'Ö', U'ö', 'o'}, {U'Ő', U'ő', 'o'},
    {U'Ŕ', U'ŕ', 'r'}, {U'Ř', U'ř', 'r'}, {U'Ś', U'ś', 's'}, {U'Ş', U'ş', 's'}, {U'Š', U'š', 's'},
    {U'Ť', U'ť', 't'}, {U'Ţ', U'ţ', 't'}, {U'Ú', U'ú', 'u'}, {U'Ů', U'ů', 'u'}, {U'Ü', U'ü', 'u'},
    {U'Ű', U'ű', 'u'}, {U'Ý', U'ý', 'y'}, {U'Ź', U'ź', 'z'}, {U'Ž', U'ž', 'z'}, {U'Ż', U'ż', 'z'},
};

// A letter's byte; a letter without one is a compile error.
consteval std::uint8_t LetterByte(char32_t code) {
    const auto byte = UnicodeToCp852(code);
    if (!byte) throw "a letter of the table has no code page 852 byte";
    return *byte;
}

using ByteTable = std::array<std::uint8_t, 256>;

consteval ByteTable Identity() {
    ByteTable table{};
    for (std::size_t b = 0; b < table.size(); ++b) table[b] = static_cast<std::uint8_t>(b);
    return table;
}

consteval ByteTable MakeUpperCase() {
    ByteTable table = Identity();
    for (int c = 'a'; c <= 'z'; ++c)
        table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 32);
    for (const Letter& letter : kLetters)
        table[LetterByte(letter.small)] = LetterByte(letter.capital);
    return table;
}

consteval ByteTable MakeLowerCase() {
    ByteTable table = Identity();
    for (int c = 'A'; c <= 'Z'; ++c)
        table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c + 32);
    for (const Letter& letter : kLetters)
        table[LetterByte(letter.capital)] = LetterByte(letter.small);
    return table;
}

consteval ByteTable MakeStripDiacritics() {
    ByteTable table = Identity();
    for (const Letter& letter : kLetters) {
        table[LetterByte(letter.small)] = static_cast<std::uint8_t>(letter.base);
        table[LetterByte(letter.capital)] = static_cast<std::uint8_t>(letter.base - 32);
    }
    return table;
}

inline constexpr ByteTable kUpperCase = MakeUpperCase();
inline constexpr ByteTable kLowerCase = MakeLowerCase();
inline constexpr ByteTable kStripDiacritics = MakeStripDiacritics();

}  // namespace cp852_detail

// The capital of a letter, every letter of code page 852 included; any
// other byte as it is.
constexpr char Cp852UpperCase(char byte) {
    return static_cast<char>(cp852_detail::kUpperCase[static_cast<std::uint8_t>(byte)]);
}

// The small letter of a capital, every letter of code page 852 included;
// any other byte as it is.
constexpr char Cp852LowerCase(char byte) {
    return static_cast<char>(cp852_detail::kLowerCase[static_cast<std::uint8_t>(byte)]);
}

// The ASCII letter a letter is written with, in the same case (Ř gives R,
// ů gives u); any other byte as it is.
constexpr char Cp852StripDiacritics(char byte) {
    return static_cast<char>(cp852_detail::kStripDiacritics[static_cast<std::uint8_t>(byte)]);
}

// A text with both applied to every byte: what is left of a word when
// neither its case nor its diacritics count ("Pařez" and "PAREZ" both give
// "PAREZ").
std::string Cp852PlainCapitals(std::string_view text);

}  // namespace vartomel

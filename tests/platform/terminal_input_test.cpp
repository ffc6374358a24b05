// The key reader of the terminal console: bytes as terminals send them, in
// one piece or cut anywhere, give the keys curses would report.

#include "platform/terminal_input.hpp"

#include <gtest/gtest.h>

#define NCURSES_NOMACROS
#include <curses.h>

#include <ostream>
#include <string>
#include <vector>

namespace vartomel {

// Found by gtest beside the type, to name a key in a failure.
void PrintTo(const KeyDecoder::Decoded& d, std::ostream* out) {
    *out << (d.status == KEY_CODE_YES ? "key " : "char ") << d.key;
}

namespace {

using Decoded = KeyDecoder::Decoded;

// A character, with the status curses gives for one; Code below makes a function key. The status
// is compared too, so a character never passes for a key with the same number.
Decoded Char(wint_t c) {
    return {OK, c};
}
Decoded Code(int code) {
    return {KEY_CODE_YES, static_cast<wint_t>(code)};
}

// Everything the bytes give, fed in pieces of the given size; after the
// last piece nothing more comes.
std::vector<Decoded> DecodeAll(KeyDecoder& decoder, const std::string& bytes, std::size_t piece) {
    std::vector<Decoded> keys;
    // The piece must not be zero, or the loop would not advance. substr shortens the last piece to
    // what is left.
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        decoder.Feed(std::string_view(bytes).substr(at, piece));
        while (const auto key = decoder.Next(false)) keys.push_back(*key);
    }
    while (const auto key = decoder.Next(true)) keys.push_back(*key);
    return keys;
}

TEST(KeyDecoderTest, GivesTheKeysOfTheBytesHoweverTheyAreCut) {
    // Only these three sequences are given to the decoder; the other keys in the table, such as
    // "\033[A" and "\033[1~", have to come from what it knows itself.
    const std::vector<TerminalControls::Key> terminal = {
        {"\033OA", KEY_UP}, {"\033[3~", KEY_DC}, {"\033OP", KEY_F(1)}};
    const struct {
        const char* name;
        std::string bytes;
        std::vector<Decoded> keys;
    } cases[] = {
        {"letters", "ab", {Char('a'), Char('b')}},
        {"Enter", "\r", {Char('\r')}},
        {"Czech letters", "\xC4\x8D\xC5\xAF", {Char(L'č'), Char(L'ů')}},
        {"a box drawing character", "\xE2\x95\x94", {Char(L'╔')}},
        {"the terminal's arrow", "\033OA", {Code(KEY_UP)}},
        {"an alternate arrow", "\033[A", {Code(KEY_UP)}},
        {"Delete, then a letter", "\033[3~x", {Code(KEY_DC), Char('x')}},
        {"F1 of the description", "\033OP", {Code(KEY_F(1))}},
        {"F1 of the Linux console", "\033[[A", {Code(KEY_F(1))}},
        {"Home as tmux sends it", "\033[1~", {Code(KEY_HOME)}},
        {"Escape alone", "\033", {Char(0x1B)}},
        {"Escape before a letter", "\033x", {Char(0x1B), Char('x')}},
        {"Escape before an arrow", "\033\033OA", {Char(0x1B), Code(KEY_UP)}},
        {"an unknown sequence",
         "\033[99~",
         {Char(0x1B), Char('['), Char('9'), Char('9'), Char('~')}},
        {"a stray continuation byte", "\x8Dz", {Char('z')}},
        {"a cut character at the end", "a\xC4", {Char('a')}},
    };
    for (const auto& c : cases) {
        // Byte by byte, in pairs, and all at once: one more than the length is never zero, and
        // takes in the whole string.
        for (std::size_t piece : {std::size_t{1}, std::size_t{2}, c.bytes.size() + 1}) {
            KeyDecoder decoder(terminal);
            EXPECT_EQ(DecodeAll(decoder, c.bytes, piece), c.keys)
                << c.name << ", pieces of " << piece;
            // After Next(true) has run dry nothing may be held back, not even the lone first byte
            // in "a\xC4", which gives no key.
            EXPECT_FALSE(decoder.Waiting()) << c.name;
        }
    }
}

TEST(KeyDecoderTest, WaitsForTheRestOfASequenceUntilToldNothingMoreComes) {
    // No terminal keys at all, yet "\033[B" must still give the down arrow.
    KeyDecoder decoder({});
    decoder.Feed("\033[");
    // An escape and a bracket could still become an arrow, so no key comes out yet and Waiting
    // says so.
    EXPECT_FALSE(decoder.Next(false).has_value());
    EXPECT_TRUE(decoder.Waiting());
    decoder.Feed("B");
    EXPECT_EQ(decoder.Next(false), Code(KEY_DOWN));
    // 0xC5 opens a two-byte UTF-8 character and is held until 0xA1 completes it: 5 * 64 + 33 =
    // 0x161, the letter š.
    decoder.Feed("\xC5");
    EXPECT_FALSE(decoder.Next(false).has_value());
    decoder.Feed("\xA1");
    EXPECT_EQ(decoder.Next(false), Char(L'š'));
    EXPECT_FALSE(decoder.Waiting());
}

}  // namespace
}  // namespace vartomel

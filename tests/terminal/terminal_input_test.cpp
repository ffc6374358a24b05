// The key reader of the terminal console: bytes as terminals send them, in
// one piece or cut anywhere, give the keys curses would report.

#include "terminal/terminal_input.hpp"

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

// The status is part of the comparison because characters and key codes share numbers: in ncurses
// KEY_UP is 259, which is also the code point of ă.
Decoded Char(wint_t c) {
    return {OK, c};
}
// The cast is spelled out because braces refuse the narrowing from int to an unsigned wint_t.
Decoded Code(int code) {
    return {KEY_CODE_YES, static_cast<wint_t>(code)};
}

// Everything the bytes give, fed in pieces of the given size; after the
// last piece nothing more comes.
std::vector<Decoded> DecodeAll(KeyDecoder& decoder, const std::string& bytes, std::size_t piece) {
    std::vector<Decoded> keys;
    // substr stops at the end of the text, so the last piece may be shorter, and a piece larger
    // than the text feeds it whole.
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        // The decoder is drained after each piece with false, meaning more may come, so a sequence
        // cut by the piece has to stay inside it until the next Feed.
        decoder.Feed(std::string_view(bytes).substr(at, piece));
        while (const auto key = decoder.Next(false)) keys.push_back(*key);
    }
    while (const auto key = decoder.Next(true)) keys.push_back(*key);
    return keys;
}

TEST(KeyDecoderTest, GivesTheKeysOfTheBytesHoweverTheyAreCut) {
    // Only these three sequences are described to the decoder. The cases with ESC [ A, ESC [ [ A
    // and ESC [ 1 ~ are not among them, so they pass only if the decoder knows those forms by
    // itself.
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
        {"an unknown sequence", "\033[99~", {}},
        {"a stray continuation byte", "\x8Dz", {Char('z')}},
        {"a cut character at the end", "a\xC4", {Char('a')}},
    };
    for (const auto& c : cases) {
        // One byte at a time cuts inside every sequence, two at a time cuts at other places, and
        // size + 1 does not cut at all. The five bytes of "\033[3~x" come as five pieces, then as
        // ESC [, 3 ~ and x, then as one.
        for (std::size_t piece : {std::size_t{1}, std::size_t{2}, c.bytes.size() + 1}) {
            // A new decoder for each cut, so that nothing held back from one run can reach the
            // next.
            KeyDecoder decoder(terminal);
            EXPECT_EQ(DecodeAll(decoder, c.bytes, piece), c.keys)
                << c.name << ", pieces of " << piece;
            // DecodeAll ends by saying that nothing more comes, after which even a lone Escape or
            // half a character must no longer be held.
            EXPECT_FALSE(decoder.Waiting()) << c.name;
        }
    }
}

// What is not a key types nothing, and what follows it is read as it is.
TEST(KeyDecoderTest, DropsWhatIsNotAKey) {
    // The one described key serves the cases where a key breaks off an unfinished sequence, or
    // stands inside a paste, where it must type nothing.
    const std::vector<TerminalControls::Key> terminal = {{"\033OA", KEY_UP}};
    // The letter after most sequences shows where the dropping stops: it must neither be swallowed
    // nor come with leftovers of the sequence. In the Czech paste the e is written \x65 because a
    // hex escape takes in every hex digit that follows, so \x99e would be read as a single escape.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<Decoded> keys;
    } cases[] = {
        // UTF-8 that is no character.
        {"an overlong slash", "\xC0\xAFx", {Char('x')}},
        {"an overlong slash in three bytes", "\xE0\x80\xAFx", {Char('x')}},
        {"an overlong slash in four bytes", "\xF0\x80\x80\xAFx", {Char('x')}},
        {"an overlong NUL", "\xC0\x80x", {Char('x')}},
        {"a surrogate", "\xED\xA0\x80x", {Char('x')}},
        {"past U+10FFFF", "\xF4\x90\x80\x80x", {Char('x')}},
        {"a five-byte form", "\xF8\x88\x80\x80\x80x", {Char('x')}},
        {"a first byte without its rest", "\xC4x\xC5\xA1", {Char('x'), Char(L'š')}},
        {"the last valid characters",
         "\xED\x9F\xBF\xF4\x8F\xBF\xBF",
         {Char(0xD7FF), Char(0x10FFFF)}},
        // Control sequences the decoder does not know, to their end.
        {"a CSI sequence", "\033[99~x", {Char('x')}},
        {"a cursor address", "\033[999999999999999;1Hx", {Char('x')}},
        {"a CSI with an intermediate", "\033[?1;2$yx", {Char('x')}},
        {"a mouse report", "\033[<0;10;5Mx", {Char('x')}},
        {"a modified arrow", "\033[1;5Ax", {Char('x')}},
        {"the Linux console's unknown F-key", "\033[[Zx", {Char('x')}},
        {"an unknown SS3 key", "\033Oxy", {Char('y')}},
        {"an OSC title ended by BEL", "\033]0;Vartomel\ax", {Char('x')}},
        {"an OSC title ended by ST", "\033]2;N\xC3\xA1zev okna\033\\x", {Char('x')}},
        {"a DCS answer", "\033P1$r0m\033\\x", {Char('x')}},
        {"an APC string", "\033_abc\033\\x", {Char('x')}},
        {"an OSC cancelled by CAN", "\033]0;ab\x18x", {Char('x')}},
        {"a CSI broken off by Enter", "\033[12\r", {Char('\r')}},
        {"a CSI broken off by a key", "\033[1\033OA", {Code(KEY_UP)}},
        {"an OSC broken off by a key", "\033]0;t\033OAx", {Code(KEY_UP), Char('x')}},
        {"a CSI cut off at the end", "x\033[12;", {Char('x')}},
        {"an OSC cut off at the end", "x\033]0;abc", {Char('x')}},
        // Bracketed paste types the characters pasted.
        {"a paste",
         "\033[200~seb lano\033[201~",
         {Char('s'), Char('e'), Char('b'), Char(' '), Char('l'), Char('a'), Char('n'), Char('o')}},
        {"a paste of Czech letters",
         "\033[200~pa\xC5\x99\x65z\033[201~",
         {Char('p'), Char('a'), Char(L'ř'), Char('e'), Char('z')}},
        {"the keys and controls of a paste",
         "\033[200~a\r\nb\t\033OAc\033\033[31md\033[201~\r",
         {Char('a'), Char('b'), Char('c'), Char('d'), Char('\r')}},
        {"a paste whose end never comes", "\033[200~ab\r", {Char('a'), Char('b')}},
    };
    for (const auto& c : cases) {
        for (std::size_t piece : {std::size_t{1}, std::size_t{2}, c.bytes.size() + 1}) {
            KeyDecoder decoder(terminal);
            EXPECT_EQ(DecodeAll(decoder, c.bytes, piece), c.keys)
                << c.name << ", pieces of " << piece;
            // This covers the input that ends inside a sequence, a string or a paste: the final
            // Next(true) has to close each of them.
            EXPECT_FALSE(decoder.Waiting()) << c.name;
        }
    }
}

// A sequence without its end is dropped only up to a bound: after it, what
// comes is read as keys again.
TEST(KeyDecoderTest, AnEndlessSequenceEndsAtItsBound) {
    // The filler must be a byte that can go on inside its sequence, a digit for CSI and a letter
    // for OSC; one that ended the sequence would never reach the bound.
    const struct {
        const char* name;
        std::string start;
        char filler;
        std::size_t bound;
    } cases[] = {
        {"CSI", "\033[", '1', KeyDecoder::kMaxSequenceBytes},
        {"OSC", "\033]", 'a', KeyDecoder::kMaxStringBytes},
    };
    for (const auto& c : cases) {
        KeyDecoder decoder({});
        const std::string bytes = c.start + std::string(10000, c.filler);
        const auto keys = DecodeAll(decoder, bytes, 100);
        // The bound counts the two opening bytes as well: of the 10002 bytes fed, the first
        // c.bound vanish and each of the others gives one character.
        EXPECT_EQ(keys.size(), bytes.size() - c.bound) << c.name;
        EXPECT_EQ(keys.back(), Char(static_cast<wint_t>(c.filler))) << c.name;
    }
}

// After a paste cut off, the input pauses; a line break after it is Enter.
TEST(KeyDecoderTest, APauseEndsAPasteCutOff) {
    KeyDecoder decoder({});
    decoder.Feed("\033[200~a\r");
    EXPECT_EQ(decoder.Next(false), Char('a'));
    // The line break is taken in without giving a key, because the paste is still open.
    EXPECT_FALSE(decoder.Next(false).has_value());
    // No bytes of a sequence are left here; what the decoder waits for is the end marker of the
    // paste.
    EXPECT_TRUE(decoder.Waiting());
    // Passing true stands for the pause: it closes the paste and gives no key of its own.
    EXPECT_FALSE(decoder.Next(true).has_value());
    EXPECT_FALSE(decoder.Waiting());
    // The same byte that typed nothing a moment ago is now Enter, which shows that the paste state
    // is gone.
    decoder.Feed("\r");
    EXPECT_EQ(decoder.Next(false), Char('\r'));
}

TEST(KeyDecoderTest, WaitsForTheRestOfASequenceUntilToldNothingMoreComes) {
    // With no described keys, the Down arrow below can come only from the sequences the decoder
    // knows itself.
    KeyDecoder decoder({});
    decoder.Feed("\033[");
    // ESC [ may still become a key, so it must not be given out early as Escape and a bracket.
    EXPECT_FALSE(decoder.Next(false).has_value());
    EXPECT_TRUE(decoder.Waiting());
    decoder.Feed("B");
    EXPECT_EQ(decoder.Next(false), Code(KEY_DOWN));
    // The same holds for a character: C5 alone is the first half of a two-byte form, and A1
    // completes it to U+0161.
    decoder.Feed("\xC5");
    EXPECT_FALSE(decoder.Next(false).has_value());
    decoder.Feed("\xA1");
    EXPECT_EQ(decoder.Next(false), Char(L'š'));
    EXPECT_FALSE(decoder.Waiting());
}

}  // namespace
}  // namespace vartomel

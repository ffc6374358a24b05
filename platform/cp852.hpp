#pragma once
// Code page 852, the character set of every text of the game, and its one
// mapping to and from Unicode. The terminal back end converts at its edge;
// everything inside the engine handles code page 852 bytes.
//
// Texts of our own are written as UTF-8 literals in the source and turned
// into code page 852 at compile time: Cp852("Čekám"). A character without a
// code page 852 byte is a compile error.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vartomel {

namespace cp852_detail {

// The upper half, 0x80..0xFF; the lower half is ASCII.
inline constexpr std::array<char32_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,  // 0x80
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,  // 0x88
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,  // 0x90
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,  // 0x98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,  // 0xA0
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,  // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,  // 0xB0
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,  // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // 0xC8
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,  // 0xD0
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,  // 0xD8
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,  // 0xE0
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,  // 0xE8
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,  // 0xF0
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,  // 0xF8
};

// What the PC shows for the control bytes 0..31, and for 127.
inline constexpr std::array<char32_t, 32> kControlGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
inline constexpr char32_t kDeleteGlyph = 0x2302;

}  // namespace cp852_detail

// The Unicode character of a byte, as the C library's iconv maps it (bytes
// below 128 are ASCII, control codes included).
constexpr char32_t Cp852ToUnicode(std::uint8_t byte) {
    return byte < 0x80 ? char32_t{byte} : cp852_detail::kUpperHalf[byte - 0x80];
}

// What a cell holding the byte shows on screen: the character itself, or for
// a control byte the glyph a PC screen draws for it, so that nothing below 32
// ever reaches the terminal as a control code.
constexpr char32_t Cp852Glyph(std::uint8_t byte) {
    if (byte < 0x20) return cp852_detail::kControlGlyphs[byte];
    if (byte == 0x7F) return cp852_detail::kDeleteGlyph;
    return Cp852ToUnicode(byte);
}

// The byte of a Unicode character, if code page 852 has one.
constexpr std::optional<std::uint8_t> UnicodeToCp852(char32_t code) {
    if (code < 0x80) return static_cast<std::uint8_t>(code);
    for (std::size_t i = 0; i < cp852_detail::kUpperHalf.size(); ++i) {
        if (cp852_detail::kUpperHalf[i] == code) return static_cast<std::uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

// Whole texts. Utf8ToCp852 drops what code page 852 cannot hold, and malformed UTF-8.
std::string Cp852ToUtf8(std::string_view text);
std::string Utf8ToCp852(std::string_view text);
// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t code);

// The code point that starts at byte `at` (< text.size()) of UTF-8 text and
// the bytes it takes; a byte that starts no complete sequence is taken alone,
// as itself, and marked invalid. Lenient decoding takes any complete
// sequence; strict decoding also marks invalid what well-formed UTF-8 never
// holds: an overlong sequence, a surrogate, a code point above U+10FFFF (the
// world source's files are read strictly; the engine's own texts leniently).
struct Utf8CodePoint {
    char32_t code;
    std::size_t length;
    bool valid;
};
enum class Utf8Check : std::uint8_t { kLenient, kStrict };
Utf8CodePoint DecodeUtf8At(std::string_view text, std::size_t at,
                           Utf8Check check = Utf8Check::kLenient);
// Every code point of a text; a byte of malformed UTF-8 stands for itself.
std::vector<char32_t> DecodeUtf8(std::string_view text);

// ---- compile-time texts ----

// A code page 852 text made at compile time. Its capacity is the UTF-8 byte
// count of the source text, which no character count can exceed; size() is
// the number of characters, one byte each.
template <std::size_t Capacity>
struct Cp852Text {
    char bytes[Capacity == 0 ? 1 : Capacity] = {};
    std::size_t length = 0;
    constexpr std::size_t size() const { return length; }
    constexpr std::string_view view() const { return {bytes, length}; }
    constexpr operator std::string_view() const { return view(); }
    std::string str() const { return std::string(bytes, length); }
};

namespace cp852_detail {

// Decodes the code point starting at text[i] of a UTF-8 text of the given
// length and moves i past it. Only Cp852 calls it, so it only runs at compile
// time, where a throw is a compile error. It is constexpr, not consteval:
// clang 14 rejects a call to a consteval function from a consteval template.
constexpr char32_t DecodeAt(const char* text, std::size_t length, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        code = lead & 0x1F;
        extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
        code = lead & 0x0F;
        extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
        code = lead & 0x07;
        extra = 3;
    } else {
        throw "malformed UTF-8 in a text";
    }
    ++i;
    for (int k = 0; k < extra; ++k, ++i) {
        if (i >= length) throw "truncated UTF-8 in a text";
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) throw "malformed UTF-8 in a text";
        code = (code << 6) | (next & 0x3F);
    }
    return code;
}

}  // namespace cp852_detail

// The code page 852 form of a UTF-8 string literal, made at compile time:
// Cp852("Čekám"). A character without a code page 852 byte, or malformed
// UTF-8, is a compile error.
template <std::size_t N>
consteval Cp852Text<N - 1> Cp852(const char (&utf8)[N]) {
    if (utf8[N - 1] != '\0') throw "a text must end in its terminating zero";
    Cp852Text<N - 1> out;
    for (std::size_t i = 0; i < N - 1;) {
        const auto byte = UnicodeToCp852(cp852_detail::DecodeAt(utf8, N - 1, i));
        if (!byte) throw "a character of this text has no code page 852 byte";
        out.bytes[out.length++] = static_cast<char>(*byte);
    }
    return out;
}

}  // namespace vartomel

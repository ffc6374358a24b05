#include "platform/cp852.hpp"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <type_traits>

namespace vartomel {
namespace {

// The code point iconv gives for one code page 852 byte.
char32_t IconvCodePoint(std::uint8_t byte) {
    iconv_t cd = iconv_open("UTF-32LE", "CP852");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[8] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1, outLeft = sizeof out;
    const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    EXPECT_NE(done, static_cast<std::size_t>(-1)) << "byte " << int{byte};
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

TEST(Cp852, AllBytesMapAsIconvMapsThemAndBack) {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        EXPECT_EQ(Cp852ToUnicode(byte), IconvCodePoint(byte)) << "byte " << b;
        EXPECT_EQ(UnicodeToCp852(Cp852ToUnicode(byte)), byte) << "byte " << b;
    }
}

TEST(Cp852, GlyphsNeverAreControlCodes) {
    for (int b = 0; b < 256; ++b) {
        const char32_t glyph = Cp852Glyph(static_cast<std::uint8_t>(b));
        EXPECT_TRUE(glyph >= 0x20 && glyph != 0x7F) << "byte " << b;
        if (b >= 0x20 && b != 0x7F) {
            EXPECT_EQ(glyph, Cp852ToUnicode(static_cast<std::uint8_t>(b)));
        }
    }
}

TEST(Cp852, LiteralsAndTextConversion) {
    static constexpr auto text = Cp852("Čekám █");
    static_assert(text.size() == 7);
    static_assert(std::string_view(text) ==
                  "\xAC"
                  "ek\xA0m \xDB");
    static_assert(Cp852("").size() == 0 && Cp852("").view().empty());
    EXPECT_EQ(text.view(), std::string_view("\xAC"
                                            "ek\xA0m \xDB",
                                            7));
    EXPECT_EQ(Cp852ToUtf8(text.view()), "Čekám █");
    EXPECT_EQ(Utf8ToCp852("Čekám █"), text.str());
    // What code page 852 cannot hold, and malformed UTF-8, is dropped.
    EXPECT_EQ(Utf8ToCp852("a€b\xC3"), "ab");
}

TEST(Cp852, Utf8DecodingTakesEachMalformedByteAlone) {
    EXPECT_EQ(DecodeUtf8("aČ█€"), (std::vector<char32_t>{U'a', U'Č', U'█', U'€'}));
    // A lone continuation byte, a lead cut short, and a lead at the very end.
    EXPECT_EQ(DecodeUtf8("\x80x\xC3y\xE2\x96"),
              (std::vector<char32_t>{0x80, U'x', 0xC3, U'y', 0xE2, 0x96}));
    const Utf8CodePoint point = DecodeUtf8At("a█", 1);
    EXPECT_EQ(point.code, U'█');
    EXPECT_EQ(point.length, 3u);
    EXPECT_TRUE(point.valid);
    EXPECT_FALSE(DecodeUtf8At("\xFF", 0).valid);
}

TEST(Cp852, StrictDecodingRefusesWhatWellFormedUtf8NeverHolds) {
    struct Case {
        const char* name;
        std::string_view bytes;
        bool lenient, strict;
    };
    for (const Case& c : {Case{"a Czech letter", "\xC4\x8D", true, true},
                          Case{"the largest code point", "\xF4\x8F\xBF\xBF", true, true},
                          Case{"an overlong slash", "\xC0\xAF", true, false},
                          Case{"an overlong three-byte form", "\xE0\x80\xAF", true, false},
                          Case{"a surrogate", "\xED\xA0\x80", true, false},
                          Case{"beyond U+10FFFF", "\xF4\x90\x80\x80", true, false},
                          Case{"cut short", "\xC4", false, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeUtf8At(c.bytes, 0).valid, c.lenient);
        const Utf8CodePoint strict = DecodeUtf8At(c.bytes, 0, Utf8Check::kStrict);
        EXPECT_EQ(strict.valid, c.strict);
        EXPECT_EQ(strict.length, c.strict ? c.bytes.size() : 1u);
    }
}

// The source text, as a template argument, so that whether Cp852 accepts it
// can be asked: a text it refuses is a substitution failure in kConverts
// rather than the compile error it is everywhere else.
template <std::size_t N>
struct Utf8Source {
    char text[N];
    constexpr Utf8Source(const char (&source)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = source[i];
    }
};

template <Utf8Source S>
constexpr bool kConverts = requires {
    typename std::integral_constant<std::size_t, Cp852(S.text).size()>;
};

TEST(Cp852, TextsItCannotHoldDoNotCompile) {
    static_assert(kConverts<"Čekám █"> && kConverts<"ř">);
    static_assert(!kConverts<"a€b"> && !kConverts<"mañana">);  // no code page 852 byte
    static_assert(!kConverts<"a\xFF"
                             "b">);  // no lead byte
    static_assert(!kConverts<"a\xC3"
                             "b">);          // a lead byte alone
    static_assert(!kConverts<"a\xE2\x82">);  // cut off at the end
}

TEST(Cp852, UnmappedCharactersHaveNoByte) {
    EXPECT_FALSE(UnicodeToCp852(U'€').has_value());
    EXPECT_FALSE(UnicodeToCp852(U'ñ').has_value());
    EXPECT_EQ(UnicodeToCp852(U'ř'), std::uint8_t{0xFD});
}

}  // namespace
}  // namespace vartomel

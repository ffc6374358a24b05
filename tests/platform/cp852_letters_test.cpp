#include "platform/cp852_letters.hpp"

#include <gtest/gtest.h>
#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <string>

namespace vartomel {
namespace {

// What iconv writes for one code page 852 byte in ASCII when it may
// transliterate ("ss" for the sharp s, "?" where it knows nothing). It
// transliterates by the LC_CTYPE of the calling thread's locale.
std::string IconvAscii(std::uint8_t byte) {
    iconv_t cd = iconv_open("ASCII//TRANSLIT", "CP852");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    return std::string(out, sizeof out - outLeft);
}

// Both tables against the C library: the capital is the one towupper gives
// where code page 852 has it, and a letter loses its diacritic exactly when
// iconv writes it as one ASCII letter.
TEST(Cp852Letters, AgreeWithTheCLibraryForEveryByte) {
    const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    ASSERT_NE(utf8, static_cast<locale_t>(0));
    const locale_t previous = uselocale(utf8);
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const char c = static_cast<char>(byte);
        const auto code = static_cast<wint_t>(Cp852ToUnicode(byte));
        const auto capital = UnicodeToCp852(static_cast<char32_t>(towupper_l(code, utf8)));
        EXPECT_EQ(static_cast<std::uint8_t>(Cp852UpperCase(c)), capital.value_or(byte))
            << "byte " << b;

        const std::string ascii = b < 0x80 ? std::string(1, c) : IconvAscii(byte);
        const bool oneLetter =
            iswalpha_l(code, utf8) && ascii.size() == 1 &&
            ((ascii[0] >= 'a' && ascii[0] <= 'z') || (ascii[0] >= 'A' && ascii[0] <= 'Z'));
        EXPECT_EQ(Cp852StripDiacritics(c), oneLetter ? ascii[0] : c) << "byte " << b;
    }
    uselocale(previous);
    freelocale(utf8);
}

TEST(Cp852Letters, PlainCapitalsIgnoreCaseAndDiacritics) {
    const std::string plain = Cp852PlainCapitals(Utf8ToCp852("Pařez ŽLUŤOUČKÝ kůň, ß ×"));
    EXPECT_EQ(Cp852ToUtf8(plain), "PAREZ ZLUTOUCKY KUN, ß ×");
    EXPECT_EQ(Cp852PlainCapitals(Utf8ToCp852("PAŘEZ")), Cp852PlainCapitals("parez"));
}

}  // namespace
}  // namespace vartomel

// vartomel-glyphs: prints the characters the game draws for the 256 bytes of
// code page 852 (U+XXXX, comma-separated), for scripts/web to cut the page's
// font down to them and to check that it has every one.

#include <cstdint>
#include <cstdio>

#include "platform/cp852.hpp"

int main() {
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t glyph = vartomel::Cp852Glyph(static_cast<std::uint8_t>(byte));
        std::printf("%sU+%04X", byte == 0 ? "" : ",", static_cast<unsigned>(glyph));
    }
    std::printf("\n");
    return 0;
}

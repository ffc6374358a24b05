/*
 * Converts whole texts between code page 852 and UTF-8, one code point at a time. Going out, each
 * byte is looked up as a code point and AppendUtf8 encodes it. Coming in, DecodeUtf8At reports a
 * code point and the bytes it took, and the callers step by that length. It is never zero, so
 * their loops end even on malformed text.
 */
#include "platform/cp852.hpp"

namespace vartomel {

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string Cp852ToUtf8(std::string_view text) {
    std::string out;
    // Two bytes per character is an estimate: the box-drawing characters take three, and the
    // string then grows by itself.
    out.reserve(text.size() * 2);
    for (const char c : text) AppendUtf8(out, Cp852ToUnicode(static_cast<std::uint8_t>(c)));
    return out;
}

Utf8CodePoint DecodeUtf8At(std::string_view text, std::size_t at, Utf8Check check) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int extra = lead < 0x80             ? 0
                      : (lead & 0xE0) == 0xC0 ? 1
                      : (lead & 0xF0) == 0xE0 ? 2
                      : (lead & 0xF8) == 0xF0 ? 3
                                              : -1;
    // The length is 1 even when a longer sequence breaks off, so the next byte is examined afresh:
    // C4 41 gives an invalid C4, then a valid A.
    const Utf8CodePoint invalid{lead, 1, false};
    if (extra < 0) return invalid;
    // The shift leaves the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // extra bytes. For C4 8C the lead gives 4, and the loop makes it 0x10C, Č.
    char32_t code = extra == 0 ? lead : lead & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        const std::size_t next = at + static_cast<std::size_t>(k);
        if (next >= text.size() || (static_cast<unsigned char>(text[next]) & 0xC0) != 0x80)
            return invalid;
        code = (code << 6) | (static_cast<unsigned char>(text[next]) & 0x3Fu);
    }
    if (check == Utf8Check::kStrict) {
        // Indexed by extra, the least value that needs that length. C0 80 decodes to 0, below
        // 0x80, so strict decoding refuses it.
        constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return invalid;
    }
    return {code, static_cast<std::size_t>(extra) + 1, true};
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> codes;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8CodePoint point = DecodeUtf8At(text, i);
        codes.push_back(point.code);
        i += point.length;
    }
    return codes;
}

std::string Utf8ToCp852(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8CodePoint point = DecodeUtf8At(text, i);
        i += point.length;
        if (!point.valid) continue;
        if (const auto byte = UnicodeToCp852(point.code)) out += static_cast<char>(*byte);
    }
    return out;
}

}  // namespace vartomel

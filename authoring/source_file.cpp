#include "authoring/source_file.hpp"

#include <algorithm>

namespace vartomel {

SourceFile::SourceFile(std::string name, std::string bytes)
    : name_(std::move(name)), bytes_(std::move(bytes)) {
    lineStarts_.push_back(0);
    for (std::size_t i = 0; i < bytes_.size(); ++i)
        if (bytes_[i] == '\n') lineStarts_.push_back(i + 1);
}

std::size_t SourceFile::LineStart(std::size_t line) const {
    return line < lineStarts_.size() ? lineStarts_[line] : bytes_.size();
}

SourcePlace SourceFile::PlaceAt(std::size_t offset) const {
    offset = std::min(offset, bytes_.size());
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    const auto line = static_cast<std::size_t>(after - lineStarts_.begin()) - 1;
    // Columns count characters: every byte that does not continue a UTF-8 sequence.
    int column = 1;
    for (std::size_t i = lineStarts_[line]; i < offset; ++i)
        if ((static_cast<unsigned char>(bytes_[i]) & 0xC0) != 0x80) ++column;
    return {static_cast<int>(line) + 1, column};
}

bool DecodeUtf8At(std::string_view text, std::size_t& i, char32_t& code) {
    if (i >= text.size()) return false;
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        code = lead;
        ++i;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        return false;
    }
    if (text.size() - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return false;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    code = value;
    i += extra + 1;
    return true;
}

std::size_t FirstMalformedUtf8(std::string_view text) {
    std::size_t i = 0;
    char32_t code = 0;
    while (i < text.size())
        if (!DecodeUtf8At(text, i, code)) return i;
    return std::string_view::npos;
}

}  // namespace vartomel

/*
 * Finds places in a text held in memory. The constructor notes once where the lines start, and
 * PlaceAt searches that list to turn a byte offset into a line and a column; FirstMalformedUtf8
 * gives the kind of offset PlaceAt takes.
 */
#include "authoring/source_file.hpp"

#include <algorithm>

#include "platform/cp852.hpp"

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

std::size_t FirstMalformedUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8CodePoint point = DecodeUtf8At(text, i, Utf8Check::kStrict);
        if (!point.valid) return i;
        i += point.length;
    }
    return std::string_view::npos;
}

}  // namespace vartomel

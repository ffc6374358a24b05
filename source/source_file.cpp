#include "source/source_file.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/cp852.hpp"
#include "source/stop_signals.hpp"

namespace vartomel {

namespace {

constexpr std::size_t kBlockBytes = 64;
// How often the long passes over a file look for a stop signal.
constexpr std::size_t kBytesBetweenStopPolls = std::size_t{1} << 20;

bool StartsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

}  // namespace

SourceFile::SourceFile(std::string name, std::string bytes)
    : name_(std::move(name)), bytes_(std::move(bytes)) {
    if (bytes_.size() >= std::numeric_limits<std::uint32_t>::max())
        throw std::length_error(name_ + " is 4 GiB or more");
    // Counted first, so that the index is allocated once at its size.
    lineStarts_.reserve(static_cast<std::size_t>(std::count(bytes_.begin(), bytes_.end(), '\n')) +
                        1);
    lineStarts_.push_back(0);
    blockCharacters_.reserve(bytes_.size() / kBlockBytes + 1);
    std::uint32_t characters = 0;
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i % kBlockBytes == 0) {
            blockCharacters_.push_back(characters);
            if (i % kBytesBetweenStopPolls == 0) StopIfSignalled();
        }
        if (bytes_[i] == '\n') lineStarts_.push_back(static_cast<std::uint32_t>(i + 1));
        characters += StartsCharacter(bytes_[i]) ? 1 : 0;
    }
    if (bytes_.size() % kBlockBytes == 0) blockCharacters_.push_back(characters);
}

std::size_t SourceFile::LineStart(std::size_t line) const {
    return line < lineStarts_.size() ? lineStarts_[line] : bytes_.size();
}

std::size_t SourceFile::CharactersBefore(std::size_t offset) const {
    const std::size_t block = offset / kBlockBytes;
    std::size_t characters = blockCharacters_[block];
    for (std::size_t i = block * kBlockBytes; i < offset; ++i)
        characters += StartsCharacter(bytes_[i]) ? 1 : 0;
    return characters;
}

SourcePlace SourceFile::PlaceAt(std::size_t offset) const {
    offset = std::min(offset, bytes_.size());
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    const auto line = static_cast<std::size_t>(after - lineStarts_.begin()) - 1;
    // A place past the int range (a line or column beyond two thousand
    // million) is told as the largest one.
    constexpr std::size_t kMost = std::numeric_limits<int>::max();
    const std::size_t column = CharactersBefore(offset) - CharactersBefore(lineStarts_[line]) + 1;
    return {static_cast<int>(std::min(line + 1, kMost)), static_cast<int>(std::min(column, kMost))};
}

std::size_t SourceFile::IndexBytes() const {
    return (lineStarts_.capacity() + blockCharacters_.capacity()) * sizeof(std::uint32_t);
}

std::size_t FirstMalformedUtf8(std::string_view text) {
    std::size_t nextPoll = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (i >= nextPoll) {
            StopIfSignalled();
            nextPoll = i + kBytesBetweenStopPolls;
        }
        const Utf8CodePoint point = DecodeUtf8At(text, i, Utf8Check::kStrict);
        if (!point.valid) return i;
        i += point.length;
    }
    return std::string_view::npos;
}

}  // namespace vartomel

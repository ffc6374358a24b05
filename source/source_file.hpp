#pragma once
// A file of a world source held in memory as read: its bytes and where its
// lines start, so that a byte offset becomes the line and column an author's
// editor shows (columns count characters, not bytes).
//
// The index is built once, in one pass: the start of every line, and the
// number of characters before every 64th byte. A place is then a binary
// search among the lines and a count of at most 63 bytes on either side, so
// that placing every node of a file costs time in proportion to the file
// however long its lines are (a whole world written on one line). Offsets
// are 32-bit: a world source is far smaller than 4 GiB (input_file.hpp).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "source/source_messages.hpp"

namespace vartomel {

class SourceFile {
  public:
    // Throws std::length_error for 4 GiB or more.
    SourceFile(std::string name, std::string bytes);

    // The file as the author named it, for messages.
    const std::string& Name() const { return name_; }
    std::string_view Bytes() const { return bytes_; }

    // The line and column of the character at a byte offset (an offset past
    // the end is the place after the last character).
    SourcePlace PlaceAt(std::size_t offset) const;
    // The byte offset at which a line (counted from 0) starts.
    std::size_t LineStart(std::size_t line) const;

    // The bytes the index takes beside the file's own.
    std::size_t IndexBytes() const;

  private:
    // The characters (bytes that do not continue a UTF-8 sequence) before offset.
    std::size_t CharactersBefore(std::size_t offset) const;

    std::string name_;
    std::string bytes_;
    std::vector<std::uint32_t> lineStarts_;
    // CharactersBefore(64 * k) for every k up to the end.
    std::vector<std::uint32_t> blockCharacters_;
};

// The offset of the first byte that is not well-formed UTF-8 (a stray
// continuation byte, a cut-off or overlong sequence, a surrogate, a code
// point above U+10FFFF), or npos.
std::size_t FirstMalformedUtf8(std::string_view text);

}  // namespace vartomel

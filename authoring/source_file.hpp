#pragma once
// A file of a world source held in memory as read: its bytes and where its
// lines start, so that a byte offset becomes the line and column an author's
// editor shows (columns count characters, not bytes).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/source_messages.hpp"

namespace vartomel {

class SourceFile {
  public:
    SourceFile(std::string name, std::string bytes);

    // The file as the author named it, for messages.
    const std::string& Name() const { return name_; }
    std::string_view Bytes() const { return bytes_; }

    // The line and column of the character at a byte offset (an offset past
    // the end is the place after the last character).
    SourcePlace PlaceAt(std::size_t offset) const;
    // The byte offset at which a line (counted from 0) starts.
    std::size_t LineStart(std::size_t line) const;

  private:
    std::string name_;
    std::string bytes_;
    std::vector<std::size_t> lineStarts_;
};

// The offset of the first byte that is not well-formed UTF-8 (a stray
// continuation byte, a cut-off or overlong sequence, a surrogate, a code
// point above U+10FFFF), or npos.
std::size_t FirstMalformedUtf8(std::string_view text);

}  // namespace vartomel

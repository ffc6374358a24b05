#pragma once
// help.txt and logo.txt: plain UTF-8 in the source, code page 852 with CR LF
// line ends in the world, and back.

#include <string>
#include <string_view>

#include "source/source_file.hpp"

namespace vartomel {

// help.txt or logo.txt as the world holds it: code page 852, every line end
// CR LF (a line feed alone becomes CR LF) unless exactLineEnds. A byte that
// is no UTF-8, or a character without a code page 852 byte, is an error at
// its place; a typographic character is written as its closest ones, with a
// warning.
std::string EncodeScreenText(const SourceFile& file, bool exactLineEnds, MessageLog& log);

// The other way: the UTF-8 text of a help or logo file, with CR LF written as
// a line feed when that gives the same bytes back, else exactly.
struct DecodedScreenText {
    std::string utf8;
    bool exactLineEnds = false;
};
DecodedScreenText DecodeScreenText(std::string_view cp852);

}  // namespace vartomel

#pragma once
// closing.txt, the world's own closing lines: in the source one text of
// `closing:` (its lines separated by '\r', as every text of the source), in
// the world a plain code page 852 file of CR LF lines. build writes the one,
// decompile reads it back, and check counts the lines as the game reads them.

#include <string>
#include <string_view>
#include <vector>

namespace vartomel {

// closing.txt as build writes it: each line break of the text a CR LF.
std::string ClosingFileBytes(std::string_view text);

// The lines of closing.txt as the game reads them: a line ends at CR LF, CR
// or LF, and the text at its end or at a Ctrl-Z. lastLineEnded tells whether
// the last line had its line end.
struct ClosingFileLines {
    std::vector<std::string> lines;
    bool lastLineEnded = false;
};
ClosingFileLines ReadClosingLines(std::string_view file);

// The other way: the text of `closing:` that build writes back to the same
// lines; to the same bytes when the file is one build wrote. A zero byte,
// which no text holds, is left out.
std::string ClosingTextOf(std::string_view file);

}  // namespace vartomel

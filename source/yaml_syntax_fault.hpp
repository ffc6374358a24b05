#pragma once
// Where a YAML syntax error lies for the author, and what to write there.
// yaml-cpp reports the place where it notices that the file cannot be read,
// which is often a line or two below the mistake: the lines of a block text
// (`description: |-`) indented no more than their key are read as a plain
// text that ends at the next key, and a `[` that is never closed is noticed
// at the end of the file. These heuristics look back from the place
// yaml-cpp gives for the mistake that explains it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "source/source_file.hpp"

namespace vartomel {

struct YamlSyntaxFault {
    SourcePlace at;
    std::string text;  // what is wrong there and what to write
    std::string_view section;
};

// How many lines above the place yaml-cpp names are looked at.
inline constexpr int kYamlFaultLinesLookedAt = 200;

// The mistake behind yaml-cpp's error `message` noticed at the byte
// `noticedOffset`, when one of the heuristics finds it; else the error where
// yaml-cpp gives it, with advice for the messages an author commonly meets.
YamlSyntaxFault FindYamlSyntaxFault(const SourceFile& file, std::size_t noticedOffset,
                                    const std::string& message);

}  // namespace vartomel

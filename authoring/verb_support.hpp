#pragma once
// What the verbs of vartomel-world share: folder names, the one way they
// write a file of bytes, and the counts they report.

#include <string>
#include <string_view>

#include "authoring/world_source.hpp"

namespace vartomel {

// dir with a trailing separator.
std::string WithSeparator(std::string dir);

// Writes bytes as the whole file at path; a failure is a RuntimeError.
void WriteBytesFile(const std::string& path, std::string_view bytes);

// "1 location, 2 items, 0 creatures".
std::string WorldCounts(const SourceWorld& source);

}  // namespace vartomel

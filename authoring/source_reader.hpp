#pragma once
// Reads a world source folder: world.yaml, and help.txt and logo.txt when
// they are there. Everything wrong with the source is an error in the log at
// its file, line and column; reading goes on after an error where it can, so
// that one run shows an author every mistake of the file.

#include <string>

#include "authoring/source_file.hpp"
#include "authoring/world_source.hpp"

namespace vartomel {

// The names of the files of a source folder.
inline constexpr const char* kWorldSourceFile = "world.yaml";
inline constexpr const char* kHelpSourceFile = "help.txt";
inline constexpr const char* kLogoSourceFile = "logo.txt";

// Reads the folder (a trailing separator is optional). A missing world.yaml
// is an error in the log.
SourceWorld ReadWorldSource(const std::string& folder, MessageLog& log);

// Reads world.yaml from memory; help and logo stay absent. For tests and for
// the decompiler's own check of what it writes.
SourceWorld ReadWorldYaml(const SourceFile& file, MessageLog& log);

// help.txt or logo.txt as the world holds it: code page 852, every line end
// CR LF (a line feed alone becomes CR LF) unless exactLineEnds. A byte that
// is no UTF-8, or a character without a code page 852 byte, is an error at
// its place.
std::string EncodeScreenText(const SourceFile& file, bool exactLineEnds, MessageLog& log);

// The other way: the UTF-8 text of a help or logo file, with CR LF written as
// a line feed when that gives the same bytes back, else exactly.
struct DecodedScreenText {
    std::string utf8;
    bool exactLineEnds = false;
};
DecodedScreenText DecodeScreenText(std::string_view cp852);

// Whether a word can be an id: an ASCII letter or underscore, then letters,
// digits, underscores and hyphens, at most 64 in all.
bool IsValidId(std::string_view id);

}  // namespace vartomel

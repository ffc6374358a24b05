#pragma once
// Reads a world source folder: world.yaml, and help.txt and logo.txt when
// they are there. Everything wrong with the source is an error in the log at
// its file, line and column; reading goes on after an error where it can, so
// that one run shows an author every mistake of the file.

#include <string>

#include "source/screen_text.hpp"
#include "source/source_file.hpp"
#include "source/world_source.hpp"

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

// Whether a word can be an id: an ASCII letter or underscore, then letters,
// digits, underscores and hyphens, at most 64 in all.
bool IsValidId(std::string_view id);

// A file of the folder: "folder/name" ("name" for an empty folder).
std::string JoinPath(const std::string& folder, const char* name);

}  // namespace vartomel

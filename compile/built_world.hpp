#pragma once
// The files of a built world written into a folder, as `build` writes them:
// the packed world files with the logo, the help, and closing.txt and
// texts.txt when the source gives closing: and texts:, and world.json, the
// manifest the web page reads.

#include <string>
#include <string_view>

#include "compile/world_compiler.hpp"
#include "source/world_source.hpp"

namespace vartomel {

// Writes bytes as the whole file at path; a failure is a RuntimeError. The
// one way the toolchain and the tool write a file of bytes.
void WriteBytesFile(const std::string& path, std::string_view bytes);

// dir ends in a path separator.
void WriteBuiltWorld(const SourceWorld& source, const CompiledWorld& compiled,
                     const std::string& dir);

}  // namespace vartomel

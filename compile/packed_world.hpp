#pragma once
// A world as it ships: the packed world set with its zero-run table, and the
// logo, without the plain files.

#include <string>
#include <string_view>

#include "compile/world_files.hpp"

namespace vartomel {

// Writes world into dir (ending in a separator) in packed form, with
// logoText (code page 852) as logo.kpf.
void WritePackedWorld(const WorldFiles& world, const std::string& dir, std::string_view logoText);

// Writes helpText (code page 852) as the help file into dir.
void WriteHelpText(const std::string& dir, std::string_view helpText);

}  // namespace vartomel

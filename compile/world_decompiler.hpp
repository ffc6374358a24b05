#pragma once
// The decompiler: world files become a world source that compiles back to
// the same bytes. It reads what the files mean (ids made up from the names,
// numbers pinned only where the files' numbering has gaps, texts where they
// belong), compiles that, and keeps every byte that still differs under
// raw: bytes the engine never reads, records no number reaches, numbers no
// id can stand for. A world written by the compiler has no raw bytes.

#include <optional>
#include <string>

#include "compile/world_files.hpp"
#include "source/world_source.hpp"

namespace vartomel {

// help, logo, closing and texts are help.txt, logo.kpf, closing.txt and
// texts.txt as the world holds them, when it has them; a texts.txt the game
// would refuse for its form gives no texts (decompile refuses it first).
SourceWorld DecompileWorld(const WorldFiles& world, const std::optional<std::string>& help,
                           const std::optional<std::string>& logo,
                           const std::optional<std::string>& closing = std::nullopt,
                           const std::optional<std::string>& texts = std::nullopt);

// An id made from a name in code page 852: ASCII letters without their
// accents, digits and '_' ("Starý klíč" -> "stary_klic"); empty when nothing is left.
std::string IdFromName(std::string_view cp852Name);

}  // namespace vartomel

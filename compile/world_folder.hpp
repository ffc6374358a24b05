#pragma once
// Reading a world as the game plays it, for check and decompile: a folder
// of packed files (data.cfg and the *.kpf files, unpacked in a temporary
// folder so that the author's folder is never written to) or of the 13
// plain record files. Damage is reported, not thrown: a file that is
// missing, cannot be unpacked, or is no whole number of its records is an
// error naming it, and the records that could be read are kept, so that
// check goes on to the other rules.

#include <optional>
#include <string>

#include "compile/world_files.hpp"
#include "source/source_messages.hpp"

namespace vartomel {

struct WorldFolder {
    WorldFiles files;
    // help.txt, logo.kpf, closing.txt and texts.txt as they are, when the
    // folder holds them.
    std::optional<std::string> help, logo, closing, texts;
    bool packed = false;
    // False when the world set could not be read at all (missing or damaged packed files).
    bool readable = false;
};

// Reads the world in dir; every problem is an error in the log, the file
// named as dir/name.
WorldFolder ReadWorldFolder(const std::string& dir, MessageLog& log);

// Whether dir holds a world source rather than a world: an entry named
// world.yaml, whatever it is (a folder or a FIFO is refused when read).
bool IsSourceFolder(const std::string& dir);

}  // namespace vartomel

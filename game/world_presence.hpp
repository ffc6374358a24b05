#pragma once
// Whether a directory holds a world at all, asked before a game takes the
// directory's lock, so that a directory without one is refused without a
// file being made there; and the copy of a world's shipped files into a
// directory of its own (the installed demo into the player's copy).

#include <string>

namespace vartomel {

// True when dataDir (ending in a path separator) holds one of the files a
// world or a saved position ships as: a zero-run table or a packed file.
// Whether they are complete and sound is for the start-up to find out.
bool HoldsWorld(const std::string& dataDir);

// The files HoldsWorld looks for, as a player reads it: "data.cfg and no .kpf".
std::string WorldFileNamesForMessage();

// Copies the files a world ships with (its packed files, its zero-run table,
// the logo and the help, where present) from one directory into another
// that exists, never a saved position. Each file is written under a
// temporary name and renamed into place, the zero-run table last: until
// that is there, the target counts as holding no world and a later copy
// starts again.
void CopyShippedWorld(const std::string& fromDir, const std::string& toDir);

}  // namespace vartomel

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

// Makes the files a world ships with (its packed files, its zero-run table,
// the logo, the help and the closing lines, where present) in toDir, which
// exists, the same as those in fromDir, and never touches a saved position:
// a file that differs or is missing is written under a temporary name and
// renamed into place, one that fromDir does not ship is removed, and the
// zero-run table comes last. So a copy cut short, or made from an older
// installed world, is brought up to date by the next call, and one that is
// up to date is left as it is. A saved position made for another world is
// then set aside by the game's start, as any save it cannot load.
void RefreshShippedWorld(const std::string& fromDir, const std::string& toDir);

}  // namespace vartomel

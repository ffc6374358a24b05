#pragma once
// One saved position: the four working files copied to the save set.

#include <functional>
#include <optional>
#include <string>

#include "session/game.hpp"

namespace vartomel {

// Copies each working file to its saved copy and packs the save set at once,
// the plain and the packed files replaced together (so the packed set on
// disk is always the last completed save, whatever ends the run later, and
// a load brings back that save), then says so in the CPU panel. A save that
// cannot be written (a full disk, a write error) leaves the previous save
// exactly as it was, says so in the CPU panel with a short reason, and the
// game goes on; any other failure is a RuntimeError. The callers write the
// location and hero in memory back to their working files first.
void SavePosition(Game& game);

// Where a front end keeps its saves beyond the data folder (the web page's
// storage): run once the save set is written, before the save is said to be
// done. Nothing when the set is kept; otherwise the reason it is not, in
// code page 852 and short enough to follow "Pozici se nepodařilo uložit: "
// in the CPU panel, with the previous save set put back in the folder.
using KeepSaveSet = std::function<std::optional<std::string>(Game&)>;

// SavePosition, the written set then kept by keep: a set that is not kept
// is a failed save, shown as one, and the game goes on.
void SaveAndKeepPosition(Game& game, const KeepSaveSet& keep);

// What F2 and SAVE do: the location and hero in memory written back to their
// working files, then the position saved, each through the handler table.
// Nothing said before it can be taken back (ZPĚT) any more.
void FlushAndSavePosition(Game& game);

// Without a saved position, says so in the CPU panel and changes nothing.
// Otherwise copies the save set back to the working files and continues the
// game from them, without the intro. Either way nothing said before it can
// be taken back (ZPĚT) any more.
void LoadPosition(Game& game);

}  // namespace vartomel

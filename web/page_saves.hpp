#pragma once
// The web page's saves. The game's folder is the page's memory file system,
// which lasts only as long as the page: a save lasts once the page has
// stored the set (in IndexedDB), so the game waits for the page's answer
// before it says "Pozice byla úspěšně uložena". A set the page could not
// store (its database closed, as when the browser clears or evicts the
// site's data, its quota full, a transaction that does not end) is a failed
// save: the CPU panel says "Pozici se nepodařilo uložit: " and why, the
// previous save set is put back in the folder (a load brings it back, and
// the exit packs it again), and the game goes on; the page reopens its
// database, and the next save tries again.
//
// What the page supplies, on the module object (the node test driver does
// not: the sets are then kept in the folder alone):
//   vartomelKeepSave()   a promise, once the set is stored, of "" or
//                        nothing; otherwise of the name of the failure:
//                        "full", "closed", "unanswered" or any other

#include "session/game.hpp"

namespace vartomel {

// The save handler of the web build: saves the position as SavePosition
// does, kept by the page.
void SaveOnPage(Game& game);

}  // namespace vartomel

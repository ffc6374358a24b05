#pragma once
// Items whose place changes nothing but where they lie. An item that no
// record and no template names anywhere but in its item lists (no trigger,
// reveal, danger, barrier, usable list or verb of a place names it), that
// cannot kill, whose name fits no other item, in a world whose lists can
// never be full: taking, dropping, examining and using it show its texts
// and move (or use up) only itself. Where such an item lies tells no
// positions apart; the search keeps where the first way to a position left
// it. Whether the hero carries it still does: its use texts need it carried.

#include <vector>

#include "compile/world_files.hpp"

namespace vartomel {

// Whether no list of items can ever be full: every item that could lie in
// one place at once, even with every reveal of the world in it, is far fewer.
bool ListsNeverFull(const WorldFiles& world);

// By item number - 1 (500 entries); none when some name fits two items.
std::vector<bool> InertItems(const WorldFiles& world, bool namesFitOneItem);

// The record without the inert items it lists.
LocationRecord WithoutInertItems(const LocationRecord& record, const std::vector<bool>& inert);

}  // namespace vartomel

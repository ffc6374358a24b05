#pragma once
// The order of the items carried and lying in a place shows in the panels,
// and decides which of two items a typed name takes when it fits both. When
// no name the solver types fits more than one item of the world, the order
// changes nothing a command does, and the solver keeps every list sorted by
// item number: positions that differ only in the order things were picked up
// or put down are then one.

#include <span>

#include "compile/world_files.hpp"
#include "world/int16le.hpp"
#include "world/item_table.hpp"
#include "world/world.hpp"

namespace vartomel {

// Whether some name the solver types (an item's, or a creature's of the
// world's creature records) fits two items, by the exact or the loose rules.
bool ItemOrderMatters(const ItemTable& items, std::span<const CreatureRecord> creatures);

// The same, but only for two items that the word fits in the same pass of
// the name search (an item that fits it exactly always wins over one that
// fits only loosely, whatever the order) and that can be in sight at once: two fixed
// objects that the hero does not carry from the start, that no reveal
// brings and that no record (nor template) lists together never are (a
// rebuild keeps only the takeable items of its target).
bool ItemOrderMatters(const WorldFiles& world);

// Sorts the part of the list before its first 0 by item number; true when
// that changed it.
bool SortItems(std::span<Int16LE> list);

}  // namespace vartomel

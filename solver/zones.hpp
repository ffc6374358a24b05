#pragma once
// Zones and regions. An exit is free for ever when no rebuild can change it
// (every template that can be put over its place has the same exit) and the
// place it leads to has no danger and no barrier, nor has any template that
// can be put over that place: walking it does nothing but move the hero. A
// zone is a set of places the hero can walk between by free exits both ways
// (a strongly connected part of the free exits); an item is free when it can
// be taken, its taking kills not and no take trigger names it, so taking and
// dropping it do nothing but move it.
//
// The search then holds a position as its zone's first place: the hero
// stands there and every free item lying in the zone lies there. Every
// position so gathered is reached from the others by free walks, takes and
// drops, so they are all won or all lost; the search tries the commands of
// the hero in every place of the zone (and examines each gathered item
// where it may lie), so nothing a position of the class could do is missed.
// Zones need every typed name to fit one item and lists that are never full.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "compile/world_files.hpp"

namespace vartomel {

class Zones {
  public:
    // No zones (every place alone, no item free) when not enabled, which
    // the caller does when some typed name fits two items.
    Zones(const WorldFiles& world, bool enabled);

    // Whether some zone holds more than one place.
    bool Any() const { return any_; }
    bool FreeItem(std::int16_t item) const {
        return item >= 1 && item <= kItemCount && free_[static_cast<std::size_t>(item - 1)];
    }
    // The places of the zone of location number (numbers, the first first);
    // the place alone when it is in no zone.
    std::vector<std::int16_t> ZoneOf(std::int16_t location) const;
    // The moves (direction letters as typed) of a shortest free walk from one
    // place of a zone to another.
    std::vector<std::string> Walk(std::int16_t from, std::int16_t to) const;

  private:
    bool any_ = false;
    std::vector<bool> free_;
    std::vector<std::vector<std::int16_t>> zones_;
    std::vector<std::size_t> zoneOf_;                     // by record
    std::vector<std::array<std::int16_t, 4>> freeExits_;  // by record; 0 where not free
};

}  // namespace vartomel

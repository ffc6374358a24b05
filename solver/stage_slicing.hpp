#pragma once
// Stage counters that only choose which text is shown. An item that cannot
// kill by its staged examine (or use) texts, whose counter starts within its
// own group of staged records and whose records are all in the file, shows
// one of its own texts whatever the counter holds: nothing else a command
// does depends on it. Such counters do not tell positions apart; the search
// keeps them as played beside the position (the first way it was reached).
//
// What the search then misses is which of such texts can be shown: a
// command that left the position as it was but for such a counter can be
// typed again and again, so every later stage of its text can be shown too
// (LaterStagesShown); a stage shown only by commands that change the world
// counts as the first way to each position showed it.
//
// With `killingRideAlong`, so do the counters that only count the tries
// down to a death: an item that kills by its staged use texts (or by its
// examination, when no trigger or reveal names it and it is not used up by
// it), whose counter starts above 1 within its group, its records all in the
// file. Each try where the item is not usable shows the next text and does
// nothing else, until the try at 1 kills. Positions differing only in such
// a counter are all won or all lost: a winning line never tries it at 1, and
// without its tries it wins from every value. The deaths they lead to are
// found by the worker, which tries such a command on to the death
// (CountedTowardsDeath).

#include <cstdint>
#include <span>
#include <vector>

#include "compile/world_files.hpp"

namespace vartomel {

// Which staged text a counter drives, and the item's index.
struct StageCounter {
    bool examine;  // else use
    std::size_t item;
};

class StageSlicing {
  public:
    // The stage counters as the item table holds them: every examine
    // counter, then every use counter.
    StageSlicing(const WorldFiles& world, std::span<const std::uint8_t> firstStages,
                 bool killingRideAlong);

    // The counters that tell positions apart: those that only choose a text
    // (and with killingRideAlong those that only count towards a death) are
    // put back to what a new game has.
    std::vector<std::uint8_t> Key(std::span<const std::uint8_t> stages) const;
    // The same but for the counters that count towards a death: what tells
    // positions that end alike after every command apart.
    std::vector<std::uint8_t> ExactKey(std::span<const std::uint8_t> stages) const;

    // Whether a counter that only counts towards a death moved.
    bool CountedTowardsDeath(std::span<const std::uint8_t> before,
                             std::span<const std::uint8_t> after) const;

    // For counters that only choose a text and went down from `before` to
    // `after`: the counter and the value it now has (1 or more).
    std::vector<std::pair<StageCounter, std::uint8_t>> LaterStagesShown(
        std::span<const std::uint8_t> before, std::span<const std::uint8_t> after) const;

    bool Any() const { return !moving_.empty(); }

  private:
    std::vector<std::uint8_t> first_;
    std::vector<bool> onlyText_;
    // The counters that only choose a text and can move (they start above 1).
    std::vector<std::size_t> moving_;
    // The counters that only count the tries towards a death.
    std::vector<std::size_t> killing_;
};

}  // namespace vartomel

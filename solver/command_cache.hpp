#pragma once
// What commands led to, kept so that the same command from a position that
// holds the same parts where the command reads is answered without running
// the game (docs/solver.md, "Speed").
//
// A command reads, of a position, the hero, the item stages and the location
// in memory (the game holds them), and of the working files the records the
// game reads during the command, which the game's files note
// (RecordFile::NoteReadsInto). A command that rebuilt no location and ended
// without a runtime error changes nothing but the hero, the item stages, the
// location in memory and, as a move writes back the place left, the record
// of the hero's place, which the row takes from the location in memory. So
// the row it leads to is the row it started from with those parts replaced,
// and the same command from another row that holds the same parts in the
// key and the same parts where the command read leads to the same row with
// the same parts replaced, and ends the same way. The command is not run
// then, and its messages are not shown again: the text catalogue of the game
// that ran it saw them.
//
// The workers only read the cache while they expand a batch; the search
// learns from the steps of a batch, when their parts have numbers, between
// batches.
//
// With zones (solver/zones.hpp) a worker runs commands from members of a
// position's class: the hero put at another place of his zone. Such a game is
// the row with the hero at that place and the location in memory read from
// the place's record, so the cache takes the place into its key (the member,
// 0 for the row itself) and the place's record as read.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "solver/solver_game.hpp"

namespace vartomel {

struct Step;

// The parts of a row a command reads beyond the cache's key (slot, part),
// in the order of the slots; kNoCacheSlot ends them.
inline constexpr std::uint32_t kNoCacheSlot = 0xFFFFFFFF;
inline constexpr std::size_t kMostReadSlots = 3;
struct ReadSlots {
    std::array<std::uint32_t, kMostReadSlots> slot{kNoCacheSlot, kNoCacheSlot, kNoCacheSlot};
    std::array<std::uint32_t, kMostReadSlots> part{};
};

// What a worker notes with a step it ran, for the search to learn: the
// parts the command read of the row it ran from.
struct CacheNote {
    std::array<std::uint32_t, 4>
        key{};                 // the hero, the stages, the played stages, the location in memory
    std::uint32_t member = 0;  // where in his zone the hero stood (0: where the row has him)
    ReadSlots reads;
};

class CommandCache {
  public:
    // For rows whose played stages are at `playedSlot` (the last slot), in a table of at most
    // `mostResults` results (a power of two): each result has a bucket of
    // kWays slots, found by its key's hash, and a result new to a full bucket
    // takes the slot of one of them, each in turn.
    CommandCache(std::size_t playedSlot, std::size_t mostResults);

    // The note for a step the worker ran from `row` (its parts not pooled
    // yet), given the slots of the row whose parts the command read of the
    // working files, or none when its result cannot be given again: the
    // command rebuilt a location or ended the run with an error (the caller
    // does not ask then), it read more than kMostReadSlots slots beyond the
    // key, or the step's row differs from `row` in more than the parts a
    // command may change.
    std::optional<CacheNote> Note(std::span<const std::uint32_t> row, const Step& step,
                                  std::span<const std::size_t> readSlots,
                                  std::uint32_t member = 0) const;

    // Where the results of `line` from `row` would be, until the cache
    // learns again. Looking starts reading them from memory, so that a
    // worker that looks for all the commands of a position first waits for
    // the memory once, not once a command.
    struct Probe {
        std::uint32_t line = kNoCacheSlot;  // kNoCacheSlot: a line the cache never saw
        std::uint32_t member = 0;
        std::size_t bucket = 0;
    };
    Probe Look(std::span<const std::uint32_t> row, const std::string& line,
               std::uint32_t member = 0) const;

    // The step `step.line` from `row` led to before, into `step` (outcome,
    // row and overlay), when the cache knows it; false when not.
    bool Replay(const Probe& probe, std::span<const std::uint32_t> row, Step& step) const;
    bool Replay(std::span<const std::uint32_t> row, Step& step) const;

    // Learns what the step led to, its row pooled whole.
    void Learn(const CacheNote& note, const Step& step);

    // The results held.
    std::size_t Count() const { return held_; }

  private:
    struct Key {
        std::uint32_t line = kNoCacheSlot;  // kNoCacheSlot: an empty slot
        std::uint32_t member = 0;
        std::array<std::uint32_t, 4> parts{};
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Entry {
        Key key;
        ReadSlots reads;
        CommandEnd end = CommandEnd::kGoesOn;
        // The first line of the last message (a death's text), in messages_.
        std::uint32_t lastMessage = kNoCacheSlot;
        // The parts the row takes in the key's slots, and the slot of the
        // hero's record that takes the location in memory (kNoCacheSlot: none).
        std::array<std::uint32_t, 4> parts{};
        std::uint32_t overlay = kNoCacheSlot;
    };
    static constexpr std::size_t kWays = 4;
    static std::uint64_t Hash(const Key& key);
    Key KeyOf(std::uint32_t line, std::uint32_t member, std::span<const std::uint32_t> row) const;
    void Put(const Entry& entry);
    void Grow();

    std::size_t playedSlot_, mostBuckets_;
    std::unordered_map<std::string, std::uint32_t> lineIds_;
    std::vector<std::string> messages_;
    std::unordered_map<std::string, std::uint32_t> messageIds_;
    // A power of two of buckets of kWays slots each, which doubles while
    // more than half the slots are held, and for each bucket the way whose
    // turn it is to give its slot up.
    std::vector<Entry> slots_;
    std::vector<std::uint8_t> victims_;
    std::size_t held_ = 0;
};

}  // namespace vartomel

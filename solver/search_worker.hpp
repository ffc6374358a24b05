#pragma once
// One game of the search: it puts a position back into its game, runs every
// command from there and tells what each led to, as rows of part numbers in
// which the parts not pooled yet are given as bytes. It only reads the pools
// and the positions; the search adds to them between the batches of
// positions its workers expand (each worker on a thread of its own).
//
// Parts of a row: the hero, the item table's stage counters that tell
// positions apart, the creature file, the location in memory, every record
// of the location file that can change (solver/changing_records.hpp; with
// the location in memory laid over the hero's record), and last the stage
// counters as played, which ride along (StageSlicing).

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "compile/world_files.hpp"
#include "solver/command_cache.hpp"
#include "solver/reach.hpp"
#include "solver/solver_game.hpp"
#include "solver/stage_slicing.hpp"
#include "solver/state_store.hpp"
#include "solver/text_catalogue.hpp"
#include "solver/zones.hpp"

namespace vartomel {

// Of the item table only the stage counters change in play (the staged texts
// count them down); the rest stays as the new game read it.
inline constexpr std::size_t kStagesAt = offsetof(ItemTable, examineStage);
inline constexpr std::size_t kStagesSize = sizeof(ItemTable) - kStagesAt;
static_assert(offsetof(ItemTable, useStage) + sizeof(ItemTable::useStage) == sizeof(ItemTable));
std::span<const std::uint8_t> StagesOf(const ItemTable& table);

inline constexpr std::uint32_t kNoPart = std::numeric_limits<std::uint32_t>::max();
inline constexpr std::size_t kHeroPart = 0, kStagesPart = 1, kCreaturesPart = 2, kCurrentPart = 3,
                             kFirstRecordPart = 4;

inline constexpr std::size_t kNoSlot = std::numeric_limits<std::size_t>::max();

// Where a row holds what: the slot of each location record that can change
// (kNoSlot for the others, which keep what the new game read), and the slot
// of the stage counters as played, after the location records.
struct RowShape {
    // Every record holds a slot when onlyChanging is false.
    RowShape(const WorldFiles& world, bool onlyChanging);
    std::size_t records;
    std::vector<std::size_t> slotOf;
    std::vector<std::size_t> recordAt;  // by slot - kFirstRecordPart
    std::size_t playedStagesSlot;
    std::size_t Width() const { return playedStagesSlot + 1; }
    std::size_t SlotOf(int number) const {
        return number >= 1 && static_cast<std::size_t>(number) <= records
                   ? slotOf[static_cast<std::size_t>(number) - 1]
                   : kNoSlot;
    }
};

struct PartPools {
    explicit PartPools(std::size_t played) : playedStagesSlot(played) {}
    PartPool heroes, stages, creatureFiles, locations;
    std::size_t playedStagesSlot;
    PartPool& Of(std::size_t slot) {
        return slot == kHeroPart                                 ? heroes
               : slot == kStagesPart || slot == playedStagesSlot ? stages
               : slot == kCreaturesPart                          ? creatureFiles
                                                                 : locations;
    }
    const PartPool& Of(std::size_t slot) const { return const_cast<PartPools*>(this)->Of(slot); }
};

// A part of a row that is not pooled yet: its slot, bytes and their
// HashBytes (taken on the worker's thread).
struct NewPart {
    std::size_t slot;
    std::vector<std::uint8_t> bytes;
    std::uint64_t hash = HashBytes(bytes);
};

// One command from a position and what it led to. For a command after which
// the game goes on (and for a death: the hero and the place it happened),
// the row with kNoPart where newParts hold the bytes; `overlay` is the slot
// of the hero's record, which takes the location in memory.
struct Step {
    std::string line;
    CommandOutcome outcome;
    std::vector<std::uint32_t> row;
    std::vector<NewPart> newParts;
    std::size_t overlay = kNoPart;
    // The trigger entries the command fired, when names tell (orderMatters false).
    std::vector<EntryKey> fired;
    // With zones (solver/zones.hpp): the free walks, takes and drops that
    // lead from the position as held to where the command was typed, and
    // where it was typed.
    std::vector<std::string> before;
    std::int16_t where = 0;
    // What the command read, for the cache to learn from (none: nothing to learn).
    std::optional<CacheNote> cacheNote;
    // The position the row is, when the table held it before the batch
    // (looked up on the worker's thread); kNotFound: new, or not looked up.
    std::uint32_t state = kNotFound;
};

class SearchWorker {
  public:
    // `cache` (may be null) gives the steps it knows; the worker only reads it.
    // killingRideAlong: as StageSlicing's.
    SearchWorker(const WorldFiles& world, const WorldNames& names, const RowShape& shape,
                 const Zones& zones, const PartPools& pools, bool orderMatters, bool verify,
                 const CommandCache* cache, bool killingRideAlong);

    // The new game's position, every part new.
    Step First();
    // Every command from the position.
    std::vector<Step> Expand(std::span<const std::uint32_t> row);

    TextCatalogue& Texts() { return texts_; }

  private:
    void Restore(std::span<const std::uint32_t> row);
    // Puts the hero of the restored position at `place` of his zone, with
    // `item` (when not 0), a free item lying at `lyingAt`, dropped there.
    void StandAt(std::span<const std::uint32_t> row, std::int16_t place, std::int16_t item,
                 std::int16_t lyingAt);
    LocationRecord ReadPlace(std::int16_t number);
    void WritePlace(std::int16_t number, const LocationRecord& record);
    void Capture(std::span<const std::uint32_t> before, Step& step);
    void Verify(const Step& step);
    void VerifyCached(const Step& cached, const Step& run) const;
    // The slots of the row whose parts the last command read of the working
    // files, after `first` (kNoSlot: none).
    std::span<const std::size_t> ReadSlots(std::size_t first = kNoSlot);
    void ForgetFiles();
    std::vector<EntryKey> Fired(const std::string& line, const LocationRecord& here,
                                const HeroRecord& hero, std::span<const std::uint32_t> row) const;
    std::vector<Step> ExpandInZone(std::span<const std::uint32_t> row);
    // Where the hero died, as the step of a death holds it.
    void DeathRow(std::span<const std::uint32_t> row, Step& step);
    // After `step`, which went on and moved a counter that only counts
    // towards a death (StageSlicing): the same command typed again until the
    // game ends (at most a group of staged texts more), as one more step
    // whose `before` holds the tries before the last. Nothing when the game
    // still goes on after them.
    void TryOnToDeath(std::span<const std::uint32_t> row, Step& step, std::vector<Step>& more);

    TextCatalogue texts_;
    SolverGame game_;
    const WorldFiles& world_;
    const RowShape& shape_;
    const Zones& zones_;
    const PartPools& pools_;
    const CommandCache* cache_;
    std::size_t records_;
    bool orderMatters_, verify_;
    ItemTable firstItems_;
    StageSlicing slicing_;
    // What this game's working files hold, as part numbers (kNoPart: unknown).
    std::vector<std::uint32_t> fileRecords_;
    std::uint32_t fileCreatures_ = kNoPart;
    // Records written since the last Restore, and what they hold.
    std::vector<std::pair<std::size_t, LocationRecord>> written_;
    std::vector<std::size_t> readSlots_;       // kept, so that its room is reused
    std::vector<CommandCache::Probe> probes_;  // the same
};

}  // namespace vartomel

#pragma once
// The key of an exact position as bytes, built the same way from a game in
// play and from the parts the search stores: the hero, the stage counters
// that tell positions apart (StageSlicing), the creature file, the location
// in memory, and every record of the location file with the location in
// memory laid over the hero's record. When the order of lists cannot matter
// (solver/item_order.hpp) every item list in it is sorted, as the search
// keeps them.

#include <cstdint>
#include <span>
#include <vector>

#include "compile/world_files.hpp"
#include "solver/stage_slicing.hpp"

namespace vartomel {

class SolverGame;
struct PartPools;

class PositionKeys {
  public:
    // killingRideAlong: as StageSlicing's.
    PositionKeys(const WorldFiles& world, bool killingRideAlong);

    // The key of the position the game is in; the game is not changed.
    std::vector<std::uint8_t> Of(SolverGame& game) const;
    // The key of stored parts: `stages` are the counters as played (the
    // ones that only choose a text are put back here), `records` the
    // location file's records in order.
    std::vector<std::uint8_t> Of(std::span<const std::uint8_t> hero,
                                 std::span<const std::uint8_t> stages,
                                 std::span<const std::uint8_t> creatures,
                                 std::span<const std::uint8_t> current,
                                 std::span<const std::span<const std::uint8_t>> records) const;

    // The key of a row of the search's parts (solver/search_worker.hpp).
    std::vector<std::uint8_t> Of(const PartPools& pools, std::span<const std::uint32_t> row) const;

    bool SortsLists() const { return !orderMatters_; }

  private:
    bool orderMatters_;
    StageSlicing slicing_;
};

}  // namespace vartomel

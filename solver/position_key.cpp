#include "solver/position_key.hpp"

#include "solver/item_order.hpp"
#include "solver/record_bytes.hpp"
#include "solver/search_worker.hpp"
#include "solver/solver_game.hpp"

namespace vartomel {

PositionKeys::PositionKeys(const WorldFiles& world, bool killingRideAlong)
    : orderMatters_(ItemOrderMatters(world.items, world.creatures)),
      slicing_(world, StagesOf(world.items), killingRideAlong) {}

std::vector<std::uint8_t> PositionKeys::Of(SolverGame& game) const {
    const World& world = game.GameState().world;
    const std::vector<std::uint8_t> creatures = game.FileBytes(DataFile::kWorkingCreatures);
    const std::vector<std::uint8_t> file = game.FileBytes(DataFile::kWorkingLocations);
    std::vector<std::span<const std::uint8_t>> records;
    for (std::size_t at = 0; at + sizeof(LocationRecord) <= file.size();
         at += sizeof(LocationRecord))
        records.push_back(std::span(file).subspan(at, sizeof(LocationRecord)));
    return Of(BytesOf(world.hero), StagesOf(world.items), creatures, BytesOf(world.CurrentLocation),
              records);
}

std::vector<std::uint8_t> PositionKeys::Of(const PartPools& pools,
                                           std::span<const std::uint32_t> row) const {
    std::vector<std::span<const std::uint8_t>> records;
    for (std::size_t slot = kFirstRecordPart; slot < pools.playedStagesSlot; ++slot)
        records.push_back(pools.locations.Bytes(row[slot]));
    return Of(pools.heroes.Bytes(row[kHeroPart]), pools.stages.Bytes(row[kStagesPart]),
              pools.creatureFiles.Bytes(row[kCreaturesPart]),
              pools.locations.Bytes(row[kCurrentPart]), records);
}

std::vector<std::uint8_t> PositionKeys::Of(
    std::span<const std::uint8_t> heroBytes, std::span<const std::uint8_t> stages,
    std::span<const std::uint8_t> creatures, std::span<const std::uint8_t> currentBytes,
    std::span<const std::span<const std::uint8_t>> records) const {
    HeroRecord hero;
    SetFrom(hero, heroBytes);
    LocationRecord current;
    SetFrom(current, currentBytes);
    if (!orderMatters_) {
        SortItems(hero.carried);
        SortItems(current.items);
    }
    std::vector<std::uint8_t> key;
    const auto append = [&](std::span<const std::uint8_t> bytes) {
        key.insert(key.end(), bytes.begin(), bytes.end());
    };
    append(BytesOf(hero));
    append(slicing_.Key(stages));
    append(creatures);
    append(BytesOf(current));
    const int here = hero.location.Get();
    for (std::size_t r = 0; r < records.size(); ++r) {
        if (here >= 1 && static_cast<std::size_t>(here) == r + 1) {
            append(BytesOf(current));
            continue;
        }
        LocationRecord record;
        SetFrom(record, records[r]);
        if (!orderMatters_) SortItems(record.items);
        append(BytesOf(record));
    }
    return key;
}

}  // namespace vartomel

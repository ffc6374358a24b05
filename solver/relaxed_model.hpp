#pragma once
// A relaxed game that proves positions lost. In it nothing is ever lost (no
// item is used up, taken away or left behind: what the hero could once carry
// is carried for good), every version of a location record ever made
// coexists (the record the position holds and every template a rebuild put
// over it: the hero standing there has the exits, items, triggers and
// reveals of them all), barriers and deaths are ignored, and a danger is
// passed once the item it asks for is obtainable. Whatever a line of play
// of the real game reaches, the relaxed game reaches too (each real command
// only does things the relaxed one allows); so when even the relaxed game
// finds no way out of the world from a position, no line of play from it
// wins. The converse does not hold: a position it cannot prove lost may be
// lost all the same.

#include <bitset>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "compile/world_files.hpp"
#include "solver/search_worker.hpp"

namespace vartomel {

class RelaxedModel {
  public:
    RelaxedModel(const WorldFiles& world, const RowShape& shape);
    ~RelaxedModel();
    // Summarises every location part pooled so far, for ProvesLost.
    void Summarise(const PartPools& pools);
    // Whether no line of play from the position (a row of the search) reaches
    // the ending, as the relaxed game proves. Its location parts summarised
    // (Summarise), it only reads: threads may prove side by side.
    bool ProvesLost(std::span<const std::uint32_t> row, const PartPools& pools) const;

    // What a location record holds that the relaxed game reads.
    struct Place {
        std::int16_t exits[4];
        std::int16_t danger;  // the item the first danger asks for, 0 for none
        std::vector<std::int16_t> items, usable, verbItems;
        std::vector<std::pair<std::int16_t, std::int16_t>> examineReveals, useReveals;
        struct Trigger {
            std::int16_t item, target, pattern;
        };
        std::vector<Trigger> examineTriggers, useTriggers, takeTriggers;
    };

  private:
    const Place& PlaceOf(std::uint32_t part) const { return *parts_[part]; }

    const RowShape& shape_;
    std::bitset<kItemCount + 1> takeable_;
    // The records the position holds not: as the new game read them.
    std::vector<Place> base_;
    // By location part (Summarise).
    std::vector<std::unique_ptr<Place>> parts_;
};

}  // namespace vartomel

#include "solver/stage_slicing.hpp"

#include <algorithm>

#include "world/text_block.hpp"

namespace vartomel {

namespace {

constexpr auto kExamineGroup = static_cast<std::size_t>(kStagedExamineGroup);
constexpr auto kUseGroup = static_cast<std::size_t>(kStagedUseGroup);

bool OnlyChoosesText(std::int16_t kills, std::uint8_t first, std::size_t item, std::size_t group,
                     std::size_t records) {
    return kills != 1 && first <= group &&
           records >= item * group + std::max<std::size_t>(first, 1);
}

}  // namespace

StageSlicing::StageSlicing(const WorldFiles& world, std::span<const std::uint8_t> firstStages)
    : first_(firstStages.begin(), firstStages.end()), onlyText_(firstStages.size(), false) {
    const std::size_t items = std::min<std::size_t>(kItemCount, first_.size() / 2);
    for (std::size_t i = 0; i < items; ++i) {
        onlyText_[i] = OnlyChoosesText(world.items.examineKills[i].Get(), first_[i], i,
                                       kExamineGroup, world.stagedExamineTexts.size());
        onlyText_[items + i] = OnlyChoosesText(world.items.useKills[i].Get(), first_[items + i], i,
                                               kUseGroup, world.stagedUseTexts.size());
    }
    // A counter that starts at 0 or 1 never moves: leaving it in changes nothing.
    for (std::size_t b = 0; b < first_.size(); ++b)
        if (onlyText_[b] && first_[b] > 1) moving_.push_back(b);
}

std::vector<std::uint8_t> StageSlicing::Key(std::span<const std::uint8_t> stages) const {
    std::vector<std::uint8_t> key(stages.begin(), stages.end());
    for (const std::size_t b : moving_)
        if (b < key.size()) key[b] = first_[b];
    return key;
}

std::vector<std::pair<StageCounter, std::uint8_t>> StageSlicing::LaterStagesShown(
    std::span<const std::uint8_t> before, std::span<const std::uint8_t> after) const {
    std::vector<std::pair<StageCounter, std::uint8_t>> shown;
    const std::size_t items = first_.size() / 2;
    for (const std::size_t b : moving_)
        if (b < before.size() && b < after.size() && after[b] < before[b] && after[b] >= 1)
            shown.push_back({{b < items, b % items}, after[b]});
    return shown;
}

}  // namespace vartomel

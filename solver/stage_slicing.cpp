#include "solver/stage_slicing.hpp"

#include <algorithm>

#include "world/text_block.hpp"

namespace vartomel {

namespace {

constexpr auto kExamineGroup = static_cast<std::size_t>(kStagedExamineGroup);
constexpr auto kUseGroup = static_cast<std::size_t>(kStagedUseGroup);

// The records must reach as far as the highest one the counter can show: item 2 in groups of 3,
// starting at 2, needs 2 * 3 + 2 = 8 records. A counter of 0 still shows the group's first record,
// hence the minimum of 1.
bool OnlyChoosesText(std::int16_t kills, std::uint8_t first, std::size_t item, std::size_t group,
                     std::size_t records) {
    return kills != 1 && first <= group &&
           records >= item * group + std::max<std::size_t>(first, 1);
}

// A counter of an item that kills by those texts, which only counts the
// tries down to the death: it starts above 1 within the item's group and
// all of its records are in the file, and for an examination no trigger or
// reveal of any record (nor template) names the item and the examination
// does not use it up (a try then shows the text and does nothing else).
bool OnlyCountsToDeath(std::int16_t kills, std::uint8_t first, std::size_t item, std::size_t group,
                       std::size_t records) {
    return kills == 1 && first > 1 && first <= group && records >= item * group + first;
}

bool ExaminedForNothingElse(const WorldFiles& world, std::size_t item) {
    if (world.items.consumedOnExamine[item] == 1) return false;
    const auto number = static_cast<std::int16_t>(item + 1);
    for (const LocationRecord& record : world.locations) {
        for (const ExamineReveal& e : record.examineReveals)
            if (e.item.Get() == number) return false;
        for (const TriggerEntry& e : record.examineTriggers)
            if (e.item.Get() == number) return false;
    }
    return true;
}

}  // namespace

StageSlicing::StageSlicing(const WorldFiles& world, std::span<const std::uint8_t> firstStages,
                           bool killingRideAlong)
    : first_(firstStages.begin(), firstStages.end()), onlyText_(firstStages.size(), false) {
    const std::size_t items = std::min<std::size_t>(kItemCount, first_.size() / 2);
    for (std::size_t i = 0; i < items; ++i) {
        onlyText_[i] = OnlyChoosesText(world.items.examineKills[i].Get(), first_[i], i,
                                       kExamineGroup, world.stagedExamineTexts.size());
        onlyText_[items + i] = OnlyChoosesText(world.items.useKills[i].Get(), first_[items + i], i,
                                               kUseGroup, world.stagedUseTexts.size());
        if (!killingRideAlong) continue;
        if (OnlyCountsToDeath(world.items.examineKills[i].Get(), first_[i], i, kExamineGroup,
                              world.stagedExamineTexts.size()) &&
            ExaminedForNothingElse(world, i))
            killing_.push_back(i);
        if (OnlyCountsToDeath(world.items.useKills[i].Get(), first_[items + i], i, kUseGroup,
                              world.stagedUseTexts.size()))
            killing_.push_back(items + i);
    }
    // A counter that starts at 0 or 1 never moves: leaving it in changes nothing.
    for (std::size_t b = 0; b < first_.size(); ++b)
        if (onlyText_[b] && first_[b] > 1) moving_.push_back(b);
}

std::vector<std::uint8_t> StageSlicing::Key(std::span<const std::uint8_t> stages) const {
    std::vector<std::uint8_t> key(stages.begin(), stages.end());
    for (const std::size_t b : moving_)
        if (b < key.size()) key[b] = first_[b];
    for (const std::size_t b : killing_)
        if (b < key.size()) key[b] = first_[b];
    return key;
}

std::vector<std::uint8_t> StageSlicing::ExactKey(std::span<const std::uint8_t> stages) const {
    std::vector<std::uint8_t> key(stages.begin(), stages.end());
    for (const std::size_t b : moving_)
        if (b < key.size()) key[b] = first_[b];
    return key;
}

bool StageSlicing::CountedTowardsDeath(std::span<const std::uint8_t> before,
                                       std::span<const std::uint8_t> after) const {
    for (const std::size_t b : killing_)
        if (b < before.size() && b < after.size() && after[b] != before[b]) return true;
    return false;
}

std::vector<std::pair<StageCounter, std::uint8_t>> StageSlicing::LaterStagesShown(
    std::span<const std::uint8_t> before, std::span<const std::uint8_t> after) const {
    std::vector<std::pair<StageCounter, std::uint8_t>> shown;
    // Without items moving_ is empty, so the modulo below never divides by 0.
    const std::size_t items = first_.size() / 2;
    for (const std::size_t b : moving_)
        if (b < before.size() && b < after.size() && after[b] < before[b] && after[b] >= 1)
            shown.push_back({{b < items, b % items}, after[b]});
    return shown;
}

}  // namespace vartomel

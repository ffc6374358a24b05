#include "solver/relaxed_model.hpp"

#include <algorithm>
#include <iterator>

#include "solver/record_bytes.hpp"

namespace vartomel {

namespace {

using Place = RelaxedModel::Place;
using Items = std::bitset<kItemCount + 1>;

bool IsItem(std::int16_t item) {
    return item >= 1 && item <= kItemCount;
}

// Every entry that names an item, not only those before the first empty one:
// reading more than the game does only lets the relaxed game do more.
Place Summary(const LocationRecord& record) {
    Place place;
    for (std::size_t d = 0; d < 4; ++d) place.exits[d] = record.exits[d].Get();
    place.danger = record.dangers[0].requiredItem.Get();
    for (const Int16LE& item : record.items)
        if (IsItem(item.Get())) place.items.push_back(item.Get());
    for (const Int16LE& item : record.usableItems)
        if (IsItem(item.Get())) place.usable.push_back(item.Get());
    for (std::size_t k = 0; k < std::size(record.localVerbs); ++k)
        if (!record.localVerbs[k].Empty() && IsItem(record.localVerbItems[k].Get()))
            place.verbItems.push_back(record.localVerbItems[k].Get());
    for (const ExamineReveal& e : record.examineReveals)
        if (IsItem(e.item.Get()))
            place.examineReveals.emplace_back(e.item.Get(), e.revealedItem.Get());
    for (const UseReveal& e : record.useReveals)
        if (IsItem(e.item.Get())) place.useReveals.emplace_back(e.item.Get(), e.revealedItem.Get());
    const auto triggers = [](const TriggerEntry(&list)[kTriggerEntries],
                             std::vector<Place::Trigger>& to) {
        for (const TriggerEntry& e : list)
            if (IsItem(e.item.Get()))
                to.push_back({e.item.Get(), e.target.Get(), e.templateLocation.Get()});
    };
    triggers(record.examineTriggers, place.examineTriggers);
    triggers(record.useTriggers, place.useTriggers);
    triggers(record.takeTriggers, place.takeTriggers);
    return place;
}

}  // namespace

RelaxedModel::RelaxedModel(const WorldFiles& world, const RowShape& shape) : shape_(shape) {
    for (int item = 1; item <= kItemCount; ++item)
        takeable_[static_cast<std::size_t>(item)] =
            world.items.takeable[static_cast<std::size_t>(item - 1)] == 1;
    for (const LocationRecord& record : world.locations) base_.push_back(Summary(record));
}

RelaxedModel::~RelaxedModel() = default;

void RelaxedModel::Summarise(const PartPools& pools) {
    while (parts_.size() < pools.locations.Count()) {
        LocationRecord record;
        SetFrom(record, pools.locations.Bytes(static_cast<std::uint32_t>(parts_.size())));
        parts_.push_back(std::make_unique<Place>(Summary(record)));
    }
}

bool RelaxedModel::ProvesLost(std::span<const std::uint32_t> row, const PartPools& pools) const {
    const std::size_t records = shape_.records;
    // Every version of each record, the position's first.
    std::vector<std::vector<const Place*>> versions(records);
    for (std::size_t r = 0; r < records; ++r)
        versions[r].push_back(shape_.slotOf[r] == kNoSlot ? &base_[r]
                                                          : &PlaceOf(row[shape_.slotOf[r]]));
    HeroRecord hero;
    SetFrom(hero, pools.heroes.Bytes(row[kHeroPart]));
    Items have;
    for (const Int16LE& item : hero.carried)
        if (IsItem(item.Get())) have.set(static_cast<std::size_t>(item.Get()));
    std::vector<bool> heroAt(records, false);
    const auto record = [&](std::int16_t number) {
        return number >= 1 && static_cast<std::size_t>(number) <= records
                   ? static_cast<std::size_t>(number) - 1
                   : records;
    };
    if (record(hero.location.Get()) == records) return false;
    heroAt[record(hero.location.Get())] = true;
    std::vector<Items> lying(records);

    bool changed = true;
    const auto add = [&](Items& set, std::int16_t item) {
        if (!IsItem(item) || set[static_cast<std::size_t>(item)]) return;
        set.set(static_cast<std::size_t>(item));
        changed = true;
    };
    const auto rebuild = [&](std::int16_t target, std::int16_t pattern) {
        const std::size_t t = record(target), p = record(pattern);
        if (t == records || p == records) return;
        for (std::size_t v = 0; v < versions[p].size(); ++v) {
            const Place* version = versions[p][v];
            if (std::find(std::begin(versions[t]), std::end(versions[t]), version) !=
                versions[t].end())
                continue;
            versions[t].push_back(version);
            changed = true;
        }
    };
    while (changed) {
        changed = false;
        for (std::size_t r = 0; r < records; ++r) {
            if (!heroAt[r]) continue;
            Items usable;
            for (std::size_t v = 0; v < versions[r].size(); ++v) {
                const Place& place = *versions[r][v];
                for (const std::int16_t item : place.items) {
                    add(lying[r], item);
                    if (takeable_[static_cast<std::size_t>(item)]) add(have, item);
                }
                for (const std::int16_t item : place.usable)
                    usable.set(static_cast<std::size_t>(item));
                for (const std::int16_t exit : place.exits) {
                    if (exit < 0) return false;
                    const std::size_t to = record(exit);
                    if (to == records || heroAt[to]) continue;
                    const bool passes = std::any_of(
                        std::begin(versions[to]), std::end(versions[to]), [&](const Place* w) {
                            return w->danger == 0 ||
                                   (IsItem(w->danger) && have[static_cast<std::size_t>(w->danger)]);
                        });
                    if (passes) {
                        heroAt[to] = true;
                        changed = true;
                    }
                }
            }
            // What can be examined or taken here, and what used.
            const Items at = have | lying[r];
            Items used = have | lying[r];
            for (std::size_t v = 0; v < versions[r].size(); ++v)
                for (const std::int16_t item : versions[r][v]->verbItems)
                    used.set(static_cast<std::size_t>(item));
            used &= usable;
            for (std::size_t v = 0; v < versions[r].size(); ++v) {
                const Place& place = *versions[r][v];
                const auto reveal = [&](std::int16_t revealed) {
                    add(lying[r], revealed);
                    if (IsItem(revealed) && takeable_[static_cast<std::size_t>(revealed)])
                        add(have, revealed);
                };
                for (const auto& [item, revealed] : place.examineReveals)
                    if (at[static_cast<std::size_t>(item)]) reveal(revealed);
                for (const auto& [item, revealed] : place.useReveals)
                    if (used[static_cast<std::size_t>(item)]) reveal(revealed);
                for (const Place::Trigger& t : place.examineTriggers)
                    if (at[static_cast<std::size_t>(t.item)]) rebuild(t.target, t.pattern);
                for (const Place::Trigger& t : place.takeTriggers)
                    if (at[static_cast<std::size_t>(t.item)]) rebuild(t.target, t.pattern);
                for (const Place::Trigger& t : place.useTriggers)
                    if (used[static_cast<std::size_t>(t.item)]) rebuild(t.target, t.pattern);
            }
        }
    }
    return true;
}

}  // namespace vartomel

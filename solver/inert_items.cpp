#include "solver/inert_items.hpp"

#include <cstddef>

namespace vartomel {

namespace {

// Entries up to the first 0 of a list of items.
template <std::size_t N>
std::size_t Listed(const Int16LE (&list)[N]) {
    std::size_t count = 0;
    while (count < N && list[count].Get() != 0) ++count;
    return count;
}

}  // namespace

bool ListsNeverFull(const WorldFiles& world) {
    std::size_t placed = Listed(world.hero.carried);
    for (const LocationRecord& record : world.locations) {
        placed += Listed(record.items);
        for (const ExamineReveal& e : record.examineReveals) placed += e.item.Get() != 0 ? 1 : 0;
        for (const UseReveal& e : record.useReveals) placed += e.item.Get() != 0 ? 1 : 0;
    }
    return placed + 1 < kLocationItems;
}

std::vector<bool> InertItems(const WorldFiles& world, bool namesFitOneItem) {
    std::vector<bool> inert(kItemCount, false);
    if (!namesFitOneItem || !ListsNeverFull(world)) return inert;

    const ItemTable& items = world.items;
    for (int item = 1; item <= kItemCount; ++item) {
        const auto i = static_cast<std::size_t>(item - 1);
        inert[i] = !items.names[i].Empty() && items.takeKills[i].Get() != 1 &&
                   items.examineKills[i].Get() != 1 && items.useKills[i].Get() != 1;
    }
    const auto named = [&](std::int16_t item) {
        if (item >= 1 && item <= kItemCount) inert[static_cast<std::size_t>(item - 1)] = false;
    };
    for (const LocationRecord& record : world.locations) {
        for (const ExamineReveal& e : record.examineReveals) {
            named(e.item.Get());
            named(e.revealedItem.Get());
        }
        for (const UseReveal& e : record.useReveals) {
            named(e.item.Get());
            named(e.revealedItem.Get());
        }
        for (const auto* list :
             {&record.examineTriggers, &record.useTriggers, &record.takeTriggers})
            for (const TriggerEntry& e : *list) named(e.item.Get());
        for (const Int16LE& item : record.usableItems) named(item.Get());
        for (const Int16LE& item : record.localVerbItems) named(item.Get());
        for (const DangerEntry& e : record.dangers) named(e.requiredItem.Get());
        for (const BarrierEntry& e : record.barriers) named(e.item.Get());
    }
    return inert;
}

LocationRecord WithoutInertItems(const LocationRecord& record, const std::vector<bool>& inert) {
    // The list up to its first 0 without them; what lies beyond stays.
    LocationRecord without = record;
    const std::size_t listed = Listed(record.items);
    std::size_t kept = 0;
    for (std::size_t k = 0; k < listed; ++k) {
        const std::int16_t item = record.items[k].Get();
        if (item >= 1 && item <= kItemCount && inert[static_cast<std::size_t>(item - 1)]) continue;
        without.items[kept++] = record.items[k];
    }
    for (; kept < listed; ++kept) without.items[kept] = Int16LE(0);
    return without;
}

}  // namespace vartomel

#include "commands/transform.hpp"

#include <algorithm>
#include <string>

#include "commands/item_lists.hpp"
#include "world/creatures.hpp"
#include "world/locations.hpp"

namespace vartomel {

namespace {

template <typename Entry, std::size_t N>
void CopyTable(Entry (&to)[N], const Entry (&from)[N]) {
    std::copy(std::begin(from), std::end(from), std::begin(to));
}

// Drops the target's fixed objects; its takeable items stay in their order.
// Each entry is looked at once: in a full list (a damaged world: the last
// slot is never filled in play) the last slot keeps its value when an entry
// is removed, so a fixed object there would be removed for ever.
void KeepTakeableItems(const ItemTable& table, Int16LE (&items)[kLocationItems]) {
    if (items[0].Get() <= 0) return;
    PackedList<Int16LE, kLocationItems> list(items);
    std::size_t k = 1;
    for (std::size_t looked = 0;
         looked < kLocationItems && k <= kLocationItems && items[k - 1].Get() != 0; ++looked) {
        if (table.takeable[ItemIndex(items[k - 1].Get(), "takeable")] != 0) {
            ++k;
        } else {
            list.RemoveAt(k);
        }
    }
}

// Appends the template's list, up to its first 0, as far as the target's has room.
template <std::size_t N>
void AppendList(Int16LE (&to)[N], const Int16LE (&from)[N]) {
    if (from[0].Get() <= 0) return;
    for (std::size_t k = 0; k < N && from[k].Get() != 0; ++k)
        if (!AddItem(to, from[k].Get())) return;
}

// Moves the target's creatures, the run of records from the first one that
// stands in it, to no location.
void MoveCreaturesOut(World& world, std::int16_t target) {
    const std::int64_t count = CreatureCount(world);
    std::int64_t record = 0;
    for (; record < count; ++record) {
        ReadCreature(world, record);
        if (world.creature.location.Get() == target) break;
    }
    while (record < count && world.creature.location.Get() == target) {
        MoveCreature(world, record, 0);
        if (++record < count) ReadCreature(world, record);
    }
}

// Moves the template's creatures, named in its creature names, into the target.
void MoveCreaturesIn(World& world, LocationRecord& target, const LocationRecord& pattern) {
    if (pattern.creatureNames[0].Empty()) return;
    for (std::size_t j = 0; j < std::size(pattern.creatureNames); ++j) {
        const NameString& name = pattern.creatureNames[j];
        if (name.Empty()) break;
        if (const auto record = FindCreature(world, name.View(), pattern.number.Get()))
            MoveCreature(world, *record, target.number.Get());
        target.creatureNames[j] = name;
    }
}

}  // namespace

void TransformLocation(Game& game, std::size_t entry) {
    World& world = game.world;
    const TriggerEntry& trigger = game.command.TriggerTable.at(entry - 1);
    const std::int16_t targetNumber = trigger.target.Get();
    const std::int16_t patternNumber = trigger.templateLocation.Get();
    const std::string where = "trigger entry " + std::to_string(entry) + " of location " +
                              std::to_string(world.CurrentLocation.number.Get());

    WriteCurrentLocation(world);
    LocationRecord& target = world.SpareLocationB;
    LocationRecord& pattern = world.SpareLocationA;
    ReadLocation(world, targetNumber, target, "target of " + where);
    ReadLocation(world, patternNumber, pattern, "template of " + where);

    CopyTable(target.exits, pattern.exits);
    CopyTable(target.description, pattern.description);
    KeepTakeableItems(world.items, target.items);
    AppendList(target.items, pattern.items);
    CopyTable(target.examineReveals, pattern.examineReveals);
    CopyTable(target.examineTriggers, pattern.examineTriggers);
    CopyTable(target.useReveals, pattern.useReveals);
    CopyTable(target.useTriggers, pattern.useTriggers);
    CopyTable(target.takeTriggers, pattern.takeTriggers);
    CopyTable(target.dangers, pattern.dangers);
    CopyTable(target.barriers, pattern.barriers);
    AppendList(target.usableItems, pattern.usableItems);
    CopyTable(target.localVerbItems, pattern.localVerbItems);
    CopyTable(target.localVerbs, pattern.localVerbs);

    MoveCreaturesOut(world, target.number.Get());
    MoveCreaturesIn(world, target, pattern);

    WriteLocation(world, targetNumber, target, "target of " + where);
    ++game.LocationsRebuilt;
}

}  // namespace vartomel

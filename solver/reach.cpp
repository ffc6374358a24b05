#include "solver/reach.hpp"

#include <cstring>
#include <string>
#include <tuple>

#include "compile/world_members.hpp"

namespace vartomel {

namespace {

// Copies the bytes into a real object, so the source needs no alignment. The span must hold at
// least one whole record, and Record must be trivially copyable.
template <typename Record>
Record Read(std::span<const std::uint8_t> bytes) {
    Record record;
    std::memcpy(&record, bytes.data(), sizeof record);
    return record;
}

template <typename Visit>
void ForEachEntry(const LocationRecord& place, bool stopAtEmpty, Visit visit) {
    const auto walk = [&](const auto& list, int kind, auto key) {
        for (std::size_t k = 0; k < std::size(list); ++k) {
            if (IsEmptyEntry(list[k])) {
                // Leaves only the walk of this list; the other lists are still visited.
                if (stopAtEmpty) return;
                continue;
            }
            visit(kind, k, key(list[k]));
        }
    };
    // A key holds the kind and the numbers of an entry but not its location, so equal entries in
    // two locations count as one. Kinds without a third number put 0 there.
    walk(place.examineReveals, kExamineReveal, [](const ExamineReveal& e) {
        return EntryKey{kExamineReveal, e.item.Get(), e.revealedItem.Get(), 0};
    });
    walk(place.useReveals, kUseReveal, [](const UseReveal& e) {
        return EntryKey{kUseReveal, e.item.Get(), e.revealedItem.Get(), 0};
    });
    const auto trigger = [](int kind) {
        return [kind](const TriggerEntry& e) {
            return EntryKey{kind, e.item.Get(), e.target.Get(), e.templateLocation.Get()};
        };
    };
    walk(place.examineTriggers, kExamineTrigger, trigger(kExamineTrigger));
    walk(place.useTriggers, kUseTrigger, trigger(kUseTrigger));
    walk(place.takeTriggers, kTakeTrigger, trigger(kTakeTrigger));
    walk(place.dangers, kDanger, [](const DangerEntry& e) {
        return EntryKey{kDanger, e.requiredItem.Get(), e.deathText.Get(), 0};
    });
}

const char* EntryName(int kind) {
    switch (kind) {
        case kExamineReveal:
            return "examine_reveals";
        case kUseReveal:
            return "use_reveals";
        case kExamineTrigger:
            return "examine_triggers";
        case kUseTrigger:
            return "use_triggers";
        case kTakeTrigger:
            return "take_triggers";
        default:
            return "dangers";
    }
}

}  // namespace

UnreachableContent UnreachableFrom(const WorldFiles& world, const WorldNames& names,
                                   const ReachedParts& reached, const PartPool& heroes,
                                   const PartPool& places, const PartPool& creatureFiles) {
    std::set<int> locations, items;
    std::set<EntryKey> entries;
    locations.insert(reached.stoodIn.begin(), reached.stoodIn.end());
    for (const std::uint32_t part : reached.heroes) {
        const auto hero = Read<HeroRecord>(heroes.Bytes(part));
        locations.insert(hero.location.Get());
        for (const Int16LE& item : hero.carried) {
            if (item.Get() == 0) break;
            items.insert(item.Get());
        }
    }
    for (const std::uint32_t part : reached.places) {
        const auto place = Read<LocationRecord>(places.Bytes(part));
        for (const Int16LE& item : place.items) {
            if (item.Get() == 0) break;
            items.insert(item.Get());
        }
        // An item a verb of the place uses comes into play through the verb.
        for (std::size_t k = 0; k < std::size(place.localVerbs); ++k) {
            if (place.localVerbs[k].Empty()) break;
            items.insert(place.localVerbItems[k].Get());
        }
        ForEachEntry(place, true, [&](int, std::size_t, EntryKey key) { entries.insert(key); });
    }
    std::set<std::size_t> creatures;
    for (const auto& [file, placePart] : reached.creatures) {
        const auto place = Read<LocationRecord>(places.Bytes(placePart));
        const std::span<const std::uint8_t> bytes = creatureFiles.Bytes(file);
        for (std::size_t c = 0; (c + 1) * sizeof(CreatureRecord) <= bytes.size(); ++c) {
            const auto creature = Read<CreatureRecord>(bytes.subspan(c * sizeof(CreatureRecord)));
            if (creature.location.Get() != place.number.Get()) continue;
            for (const NameString& name : place.creatureNames) {
                if (name.Empty()) break;
                if (name.View() == creature.Name()) creatures.insert(c);
            }
        }
    }

    UnreachableContent missing;
    for (std::size_t l = 0; l < world.locations.size(); ++l) {
        const int number = static_cast<int>(l + 1);
        if (IsWorldLocation(world, names.locations, number) && !names.IsTemplate(number) &&
            !locations.contains(number))
            missing.locations.push_back(names.Location(number));
    }
    for (int item = 1; item <= kItemCount; ++item)
        if (IsWorldItem(world, names.items, item) && !items.contains(item))
            missing.items.push_back(names.Item(item));
    for (std::size_t c = 0; c < world.creatures.size(); ++c)
        if (world.creatures[c].nameLength != 0 && !creatures.contains(c))
            missing.creatures.push_back(names.Creature(c));
    for (std::size_t l = 0; l < world.locations.size(); ++l) {
        ForEachEntry(world.locations[l], false, [&](int kind, std::size_t k, EntryKey key) {
            const bool trigger =
                kind == kExamineTrigger || kind == kUseTrigger || kind == kTakeTrigger;
            if (trigger && reached.firingKnown ? reached.fired.contains(key)
                                               : entries.contains(key))
                return;
            const std::string name = names.Location(static_cast<int>(l + 1)) + ": " +
                                     EntryName(kind) + " " + std::to_string(k + 1);
            auto& list = kind == kDanger                                ? missing.dangers
                         : kind == kExamineReveal || kind == kUseReveal ? missing.reveals
                                                                        : missing.triggers;
            list.push_back(name);
        });
    }
    return missing;
}

}  // namespace vartomel

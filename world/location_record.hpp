#pragma once
// A place of the world: its exits, its description, the items lying there,
// the creatures present and the rules that fire there. One 5290-byte record
// of lokace.dta (base), hra.dta (working copy) and save.dta (saved); record
// n - 1 holds location n.

#include <cstddef>
#include <cstdint>

#include "world/int16le.hpp"
#include "world/name_string.hpp"

namespace vartomel {

// When item is taken, examined or used here, target is rewritten from template.
struct TriggerEntry {
    Int16LE item;
    Int16LE target;
    Int16LE templateLocation;
};
static_assert(sizeof(TriggerEntry) == 6);

// Entering needs requiredItem; without it the hero dies with deads.dta record deathText - 1.
struct DangerEntry {
    Int16LE requiredItem;
    Int16LE deathText;
};
static_assert(sizeof(DangerEntry) == 4);

// The hero may not enter while carrying item; the refusal is nogou.dta record refusalText - 1.
struct BarrierEntry {
    Int16LE item;
    Int16LE refusalText;
};
static_assert(sizeof(BarrierEntry) == 4);

// Examining item here countdown times reveals revealedItem.
struct ExamineReveal {
    Int16LE item;
    Int16LE revealedItem;
    Int16LE countdown;
};
static_assert(sizeof(ExamineReveal) == 6);

// Using item here reveals revealedItem.
struct UseReveal {
    Int16LE item;
    Int16LE revealedItem;
};
static_assert(sizeof(UseReveal) == 4);

inline bool IsEmptyEntry(const TriggerEntry& e) {
    return e.item.Get() == 0;
}
inline bool IsEmptyEntry(const DangerEntry& e) {
    return e.requiredItem.Get() == 0;
}
inline bool IsEmptyEntry(const BarrierEntry& e) {
    return e.item.Get() == 0;
}
inline bool IsEmptyEntry(const ExamineReveal& e) {
    return e.item.Get() == 0;
}
inline bool IsEmptyEntry(const UseReveal& e) {
    return e.item.Get() == 0;
}

inline constexpr std::size_t kLocationItems = 100;
inline constexpr std::size_t kTriggerEntries = 20;
inline constexpr std::size_t kDescriptionSize = 2000;

struct LocationRecord {
    Int16LE number;
    // Direction 1 "S", 2 "J", 3 "V", 4 "Z": a location number, 0 for no way,
    // negative for the way out of the world.
    Int16LE exits[4];
    std::uint8_t description[kDescriptionSize];
    Int16LE items[kLocationItems];
    ExamineReveal examineReveals[20];
    TriggerEntry examineTriggers[20];
    UseReveal useReveals[20];
    TriggerEntry useTriggers[20];
    NameString localVerbs[10];
    Int16LE usableItems[100];
    Int16LE localVerbItems[10];
    DangerEntry dangers[100];
    NameString creatureNames[50];
    TriggerEntry takeTriggers[20];
    BarrierEntry barriers[10];

    // The exit of direction 1..4.
    std::int16_t Exit(int direction) const {
        return direction >= 1 && direction <= 4 ? exits[direction - 1].Get() : 0;
    }
};

static_assert(sizeof(LocationRecord) == 5290);
static_assert(offsetof(LocationRecord, number) == 0);
static_assert(offsetof(LocationRecord, exits) == 2);
static_assert(offsetof(LocationRecord, description) == 10);
static_assert(offsetof(LocationRecord, items) == 2010);
static_assert(offsetof(LocationRecord, examineReveals) == 2210);
static_assert(offsetof(LocationRecord, examineTriggers) == 2330);
static_assert(offsetof(LocationRecord, useReveals) == 2450);
static_assert(offsetof(LocationRecord, useTriggers) == 2530);
static_assert(offsetof(LocationRecord, localVerbs) == 2650);
static_assert(offsetof(LocationRecord, usableItems) == 2960);
static_assert(offsetof(LocationRecord, localVerbItems) == 3160);
static_assert(offsetof(LocationRecord, dangers) == 3180);
static_assert(offsetof(LocationRecord, creatureNames) == 3580);
static_assert(offsetof(LocationRecord, takeTriggers) == 5130);
static_assert(offsetof(LocationRecord, barriers) == 5250);

}  // namespace vartomel

#pragma once
// Every item's static properties in one 23500-byte record: pred.dta (base),
// predh.dta (working copy) and preds.dta (saved). Item n (1..500) is entry
// n - 1 of each array. The lookups check the number: an item number from a
// world file outside 1..500 is a range check error naming the field, never a
// read outside the table.

#include <cstddef>
#include <cstdint>

#include "packing/data_file_table.hpp"
#include "world/int16le.hpp"
#include "world/name_string.hpp"

namespace vartomel {

inline constexpr int kItemCount = 500;

// An item's number, 1..500, as world records store it: signed 16 bits, so
// that a damaged -1 is reported as -1. 0 means no item and ends every list.
using ItemNumber = std::int16_t;

struct ItemTable {
    NameString names[kItemCount];
    // 1: can be picked up; 0: a fixed object.
    std::uint8_t takeable[kItemCount];
    std::uint8_t consumedOnUse[kItemCount];
    std::uint8_t consumedOnExamine[kItemCount];
    // 1: not shown in the visible-things panel.
    std::uint8_t unlisted[kItemCount];
    std::uint8_t reserved[2000];
    Int16LE takeKills[kItemCount];
    Int16LE examineKills[kItemCount];
    Int16LE useKills[kItemCount];
    std::uint8_t examineStage[kItemCount];
    std::uint8_t useStage[kItemCount];
};

static_assert(sizeof(ItemTable) == 23500);
static_assert(offsetof(ItemTable, names) == 0);
static_assert(offsetof(ItemTable, takeable) == 15500);
static_assert(offsetof(ItemTable, consumedOnUse) == 16000);
static_assert(offsetof(ItemTable, consumedOnExamine) == 16500);
static_assert(offsetof(ItemTable, unlisted) == 17000);
static_assert(offsetof(ItemTable, reserved) == 17500);
static_assert(offsetof(ItemTable, takeKills) == 19500);
static_assert(offsetof(ItemTable, examineKills) == 20500);
static_assert(offsetof(ItemTable, useKills) == 21500);
static_assert(offsetof(ItemTable, examineStage) == 22500);
static_assert(offsetof(ItemTable, useStage) == 23000);

// Index n - 1 of item n; a number outside 1..500 throws the range check error
// naming the file the table came from and the field.
std::size_t ItemIndex(ItemNumber item, const char* field, DataFile file);

// The lookups below are made on the table of the game in play, read from the
// working item file.
inline std::size_t ItemIndex(ItemNumber item, const char* field) {
    return ItemIndex(item, field, DataFile::kWorkingItems);
}

inline const NameString& ItemName(const ItemTable& t, ItemNumber item) {
    return t.names[ItemIndex(item, "name")];
}
inline bool IsTakeable(const ItemTable& t, ItemNumber item) {
    return t.takeable[ItemIndex(item, "takeable")] == 1;
}
inline bool IsFixed(const ItemTable& t, ItemNumber item) {
    return t.takeable[ItemIndex(item, "takeable")] == 0;
}
inline bool IsConsumedOnUse(const ItemTable& t, ItemNumber item) {
    return t.consumedOnUse[ItemIndex(item, "consumedOnUse")] == 1;
}
inline bool IsConsumedOnExamine(const ItemTable& t, ItemNumber item) {
    return t.consumedOnExamine[ItemIndex(item, "consumedOnExamine")] == 1;
}
inline bool IsUnlisted(const ItemTable& t, ItemNumber item) {
    return t.unlisted[ItemIndex(item, "unlisted")] == 1;
}
inline bool TakeKills(const ItemTable& t, ItemNumber item) {
    return t.takeKills[ItemIndex(item, "takeKills")].Get() == 1;
}
inline bool ExamineKills(const ItemTable& t, ItemNumber item) {
    return t.examineKills[ItemIndex(item, "examineKills")].Get() == 1;
}
inline bool UseKills(const ItemTable& t, ItemNumber item) {
    return t.useKills[ItemIndex(item, "useKills")].Get() == 1;
}
inline std::uint8_t& ExamineStage(ItemTable& t, ItemNumber item) {
    return t.examineStage[ItemIndex(item, "examineStage")];
}
inline std::uint8_t& UseStage(ItemTable& t, ItemNumber item) {
    return t.useStage[ItemIndex(item, "useStage")];
}

}  // namespace vartomel

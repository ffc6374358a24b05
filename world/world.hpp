#pragma once
// The world of the running game: its files and the records held in memory.

#include "world/creature_record.hpp"
#include "world/data_files.hpp"
#include "world/hero_record.hpp"
#include "world/item_table.hpp"
#include "world/location_record.hpp"
#include "world/take_back_history.hpp"
#include "world/text_block.hpp"

namespace vartomel {

struct World {
    DataFiles files;

    HeroRecord hero{};
    LocationRecord CurrentLocation{};
    LocationRecord SpareLocationA{};
    LocationRecord SpareLocationB{};
    ItemTable items{};
    CreatureRecord creature{};

    // One buffer for each text reader.
    DeathTexts deathTexts{};
    StoryTexts storyTexts{};
    TextBlock refusalText{};
    TextBlock takeText{};
    TextBlock dangerText{};
    TextBlock specialUseText{};
    TextBlock stagedUseText{};
    TextBlock examineText{};  // the staged and the ordinary examine texts share it

    // What the last commands changed, for ZPĚT; no part of the position.
    TakeBackHistory history;
};

// The records are the files' records byte for byte.
static_assert(RecordSizeOf(DataFile::kWorkingLocations) == sizeof(LocationRecord));
static_assert(RecordSizeOf(DataFile::kWorkingHero) == sizeof(HeroRecord));
static_assert(RecordSizeOf(DataFile::kWorkingItems) == sizeof(ItemTable));
static_assert(RecordSizeOf(DataFile::kWorkingCreatures) == sizeof(CreatureRecord));
static_assert(RecordSizeOf(DataFile::kTakeTexts) == sizeof(TextBlock));
static_assert(RecordSizeOf(DataFile::kItemDeathTexts) == sizeof(DeathTexts));
static_assert(RecordSizeOf(DataFile::kStoryTexts) == sizeof(StoryTexts));

}  // namespace vartomel

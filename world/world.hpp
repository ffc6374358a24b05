#pragma once
// The world of the running game: its files, the records held in memory and
// the message panel through which its texts are shown.

#include "world/creature_record.hpp"
#include "world/data_files.hpp"
#include "world/hero_record.hpp"
#include "world/item_table.hpp"
#include "world/location_record.hpp"
#include "world/message_panel.hpp"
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
    TextBlock nogouText{};
    TextBlock seberText{};
    TextBlock deadsText{};
    TextBlock zvlpouText{};
    TextBlock pouzijText{};
    TextBlock examineText{};  // zvlpro.dta and proz.dta share it

    MessagePanel messages;
};

}  // namespace vartomel

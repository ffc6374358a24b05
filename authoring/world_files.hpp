#pragma once
// The plain world files of a world, built in memory and written out as the
// thirteen .dta files the game unpacks and reads. World authoring tools and
// tests make worlds with it from a few lines of code.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "world/creature_record.hpp"
#include "world/hero_record.hpp"
#include "world/item_table.hpp"
#include "world/location_record.hpp"
#include "world/text_block.hpp"

namespace vartomel {

// A text record holding text (code page 852; CR ends a line), cut to 1999
// bytes so that its zero byte fits.
TextBlock MakeTextBlock(std::string_view text);
// Puts text into a description or text field of the given size, zero-terminated.
void SetText(std::uint8_t* field, std::size_t size, std::string_view text);

struct WorldFiles {
    WorldFiles();

    std::vector<LocationRecord> locations;  // lokace.dta, location n at index n - 1
    HeroRecord hero{};                      // geroj.dta
    ItemTable items{};                      // pred.dta
    std::vector<CreatureRecord> creatures;  // hlemzy.dta, from record 0
    std::vector<TextBlock> pouzij, proz, seber, deads, zvlpro, zvlpou, nogou;
    std::vector<DeathTexts> deaditem;  // record n - 1 for item n
    StoryTexts other{};                // intro and ending

    // Location n, made (with its number) when it does not exist yet.
    LocationRecord& Location(int number);
    // Item n's name and whether it can be taken; the other properties are set directly.
    void Item(int number, std::string_view name, bool takeable = true);
    CreatureRecord& AddCreature(std::string_view name, int location, std::string_view text);
    void Intro(std::string_view text);
    void Ending(std::string_view text);

    // Writes the thirteen plain world files into dir (which ends with a separator).
    void WriteTo(const std::string& dir) const;
};

// Sets record `record` of a text file, growing it with empty records.
void SetTextRecord(std::vector<TextBlock>& file, std::size_t record, std::string_view text);

}  // namespace vartomel

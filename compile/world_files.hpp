#pragma once
// The plain world files of a world, built in memory and written out as the
// thirteen plain files of the world set that the game unpacks and reads, or
// read back from them. World authoring tools and tests make worlds with it
// from a few lines of code.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "packing/data_file_table.hpp"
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

    std::vector<LocationRecord> locations;  // location n at index n - 1
    HeroRecord hero{};
    ItemTable items{};
    std::vector<CreatureRecord> creatures;  // from record 0
    // Text record files, record n - 1 for item n unless said otherwise.
    std::vector<TextBlock> stagedUseTexts;  // five records per item
    std::vector<TextBlock> examineTexts;
    std::vector<TextBlock> takeTexts;
    std::vector<TextBlock> dangerTexts;         // record n - 1 for death text n
    std::vector<TextBlock> stagedExamineTexts;  // three records per item
    std::vector<TextBlock> specialUseTexts;
    std::vector<TextBlock> refusalTexts;  // record n - 1 for refusal text n
    std::vector<DeathTexts> itemDeathTexts;
    StoryTexts storyTexts{};  // intro and ending

    // Location n (1..32767), made with every location before it when it does
    // not exist yet; any other number throws std::out_of_range.
    LocationRecord& Location(int number);
    // Item n's name and whether it can be taken; the other properties are set directly.
    void Item(ItemNumber number, std::string_view name, bool takeable = true);
    CreatureRecord& AddCreature(std::string_view name, int location, std::string_view text);
    void Intro(std::string_view text);
    void Ending(std::string_view text);

    // Writes the thirteen plain world files into dir (which ends with a separator).
    void WriteTo(const std::string& dir) const;
    // Reads them back from dir: every record of every file. A file whose size
    // is not a whole number of records, or a hero, item or story file without
    // exactly one record, is runtime error 100 naming it.
    static WorldFiles ReadFrom(const std::string& dir);
};

// The thirteen files of the world set, each with the member of WorldFiles
// that holds it: a vector of its records, or the one record of a file that
// holds exactly one. In the order of kWorldSet.
inline constexpr auto kWorldFileMembers = std::tuple{
    std::pair{DataFile::kBaseLocations, &WorldFiles::locations},
    std::pair{DataFile::kBaseHero, &WorldFiles::hero},
    std::pair{DataFile::kBaseItems, &WorldFiles::items},
    std::pair{DataFile::kStagedUseTexts, &WorldFiles::stagedUseTexts},
    std::pair{DataFile::kExamineTexts, &WorldFiles::examineTexts},
    std::pair{DataFile::kTakeTexts, &WorldFiles::takeTexts},
    std::pair{DataFile::kDangerTexts, &WorldFiles::dangerTexts},
    std::pair{DataFile::kStagedExamineTexts, &WorldFiles::stagedExamineTexts},
    std::pair{DataFile::kSpecialUseTexts, &WorldFiles::specialUseTexts},
    std::pair{DataFile::kBaseCreatures, &WorldFiles::creatures},
    std::pair{DataFile::kItemDeathTexts, &WorldFiles::itemDeathTexts},
    std::pair{DataFile::kStoryTexts, &WorldFiles::storyTexts},
    std::pair{DataFile::kRefusalTexts, &WorldFiles::refusalTexts},
};

// Whether a member holds the records of a file in a vector (else its one record).
template <typename Member>
inline constexpr bool kIsRecordVector = false;
template <typename Record>
inline constexpr bool kIsRecordVector<std::vector<Record>> = true;

// Calls visit(file, member) for each file of the world set, in its order;
// world may be const.
template <typename World, typename Visit>
void ForEachWorldFile(World& world, Visit&& visit) {
    std::apply([&](const auto&... file) { (visit(file.first, world.*(file.second)), ...); },
               kWorldFileMembers);
}

namespace world_files_detail {
consteval bool InWorldSetOrder() {
    std::size_t k = 0;
    bool same = std::tuple_size_v<decltype(kWorldFileMembers)> == kWorldSet.size();
    std::apply([&](const auto&... file) { ((same = same && file.first == kWorldSet[k++]), ...); },
               kWorldFileMembers);
    return same;
}
static_assert(InWorldSetOrder());
}  // namespace world_files_detail

// The records of one file of the world set as they stand in memory, laid end
// to end as the file holds them.
std::span<const std::uint8_t> WorldFileBytes(const WorldFiles& world, DataFile file);
// The same bytes, to change.
std::span<std::uint8_t> MutableWorldFileBytes(WorldFiles& world, DataFile file);
// The number of records a file of the world holds in memory.
std::size_t RecordCountOf(const WorldFiles& world, DataFile file);
// Gives a file of records that many (new ones all zero); false for the
// files that hold exactly one record, when count is not 1.
bool ResizeWorldFile(WorldFiles& world, DataFile file, std::size_t count);

// Sets record `record` of a text file, growing it with empty records.
void SetTextRecord(std::vector<TextBlock>& file, std::size_t record, std::string_view text);

}  // namespace vartomel

#pragma once
// Every file the game and its tools keep in a data directory, in one table:
// its name, its record size, the packed set it ships in and its role. Binding,
// opening, closing, deleting, packing and unpacking, copying to working and
// save files, and the authoring tools' reading and writing are all derived
// from this table; nothing else spells a file name.
//
// The order of a set's members in the table is part of the file format: a
// set's zero-run table holds the records of its files in exactly this order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vartomel {

enum class DataFile : std::uint8_t {
    // The world set, in its packing order.
    kBaseLocations,
    kBaseHero,
    kBaseItems,
    kStagedUseTexts,
    kExamineTexts,
    kTakeTexts,
    kDangerTexts,
    kStagedExamineTexts,
    kSpecialUseTexts,
    kBaseCreatures,
    kItemDeathTexts,
    kStoryTexts,
    kRefusalTexts,
    // The working copies play changes.
    kWorkingLocations,
    kWorkingHero,
    kWorkingItems,
    kWorkingCreatures,
    // The save set, in its packing order.
    kSavedLocations,
    kSavedCreatures,
    kSavedItems,
    kSavedHero,
    // The zero-run tables of the two sets.
    kWorldRunTable,
    kSaveRunTable,
    // The fingerprint of the packed world a save set was made for.
    kSavedWorldFingerprint,
    // Plain texts shown on the screen.
    kLogo,
    kHelp,
    // The world's own closing lines, shown after the game; optional.
    kClosing,
    // The world's own engine texts, shown in place of today's; optional.
    kTexts,
    // Keeps a second game out of the data directory while one plays there.
    kLock,
};

// The packed set a file ships in.
enum class FileSet : std::uint8_t {
    kWorld,     // packed with the world, table data.cfg
    kSave,      // packed with the saved position, table datasave.cfg
    kUnpacked,  // never packed
};

enum class FileRole : std::uint8_t {
    kBase,        // a world record file that every new game copies to a working file
    kText,        // a text record file of the world, only read
    kWorking,     // a working copy: the state of the game in play
    kSaved,       // the saved copy of a working file
    kRunTable,    // a zero-run table
    kWorldId,     // kept with the save set: which packed world it was saved in
    kScreenText,  // a plain text file shown on the screen
    kLock,        // the lock a running game holds; never read or written
};

struct DataFileEntry {
    DataFile file;
    // The file's name in the data directory; for a member of a packed set the
    // plain name ("lokace.dta"), whose packed file is PackedName(entry).
    std::string_view name;
    std::uint32_t recordSize;
    FileSet set;
    FileRole role;
    // A working file: the base it is copied from. A saved file: the working
    // file it saves. Any other file: itself.
    DataFile copyOf;
    // A text record file that stays open for the whole run.
    bool keptOpen;
};

inline constexpr std::array<DataFileEntry, 29> kDataFiles = {{
    {DataFile::kBaseLocations, "lokace.dta", 5290, FileSet::kWorld, FileRole::kBase,
     DataFile::kBaseLocations, false},
    {DataFile::kBaseHero, "geroj.dta", 1002, FileSet::kWorld, FileRole::kBase, DataFile::kBaseHero,
     false},
    {DataFile::kBaseItems, "pred.dta", 23500, FileSet::kWorld, FileRole::kBase,
     DataFile::kBaseItems, false},
    {DataFile::kStagedUseTexts, "pouzij.dta", 2000, FileSet::kWorld, FileRole::kText,
     DataFile::kStagedUseTexts, true},
    {DataFile::kExamineTexts, "proz.dta", 2000, FileSet::kWorld, FileRole::kText,
     DataFile::kExamineTexts, true},
    {DataFile::kTakeTexts, "seber.dta", 2000, FileSet::kWorld, FileRole::kText,
     DataFile::kTakeTexts, true},
    {DataFile::kDangerTexts, "deads.dta", 2000, FileSet::kWorld, FileRole::kText,
     DataFile::kDangerTexts, true},
    {DataFile::kStagedExamineTexts, "zvlpro.dta", 2000, FileSet::kWorld, FileRole::kText,
     DataFile::kStagedExamineTexts, true},
    {DataFile::kSpecialUseTexts, "zvlpou.dta", 2000, FileSet::kWorld, FileRole::kText,
     DataFile::kSpecialUseTexts, true},
    {DataFile::kBaseCreatures, "hlemzy.dta", 2258, FileSet::kWorld, FileRole::kBase,
     DataFile::kBaseCreatures, false},
    {DataFile::kItemDeathTexts, "deaditem.dta", 6000, FileSet::kWorld, FileRole::kText,
     DataFile::kItemDeathTexts, true},
    {DataFile::kStoryTexts, "other.dta", 4000, FileSet::kWorld, FileRole::kText,
     DataFile::kStoryTexts, false},
    {DataFile::kRefusalTexts, "nogou.dta", 2000, FileSet::kWorld, FileRole::kText,
     DataFile::kRefusalTexts, false},
    {DataFile::kWorkingLocations, "hra.dta", 5290, FileSet::kUnpacked, FileRole::kWorking,
     DataFile::kBaseLocations, false},
    {DataFile::kWorkingHero, "gerhra.dta", 1002, FileSet::kUnpacked, FileRole::kWorking,
     DataFile::kBaseHero, false},
    {DataFile::kWorkingItems, "predh.dta", 23500, FileSet::kUnpacked, FileRole::kWorking,
     DataFile::kBaseItems, false},
    {DataFile::kWorkingCreatures, "hlemh.dta", 2258, FileSet::kUnpacked, FileRole::kWorking,
     DataFile::kBaseCreatures, false},
    {DataFile::kSavedLocations, "save.dta", 5290, FileSet::kSave, FileRole::kSaved,
     DataFile::kWorkingLocations, false},
    {DataFile::kSavedCreatures, "hlems.dta", 2258, FileSet::kSave, FileRole::kSaved,
     DataFile::kWorkingCreatures, false},
    {DataFile::kSavedItems, "preds.dta", 23500, FileSet::kSave, FileRole::kSaved,
     DataFile::kWorkingItems, false},
    {DataFile::kSavedHero, "saveg.dta", 1002, FileSet::kSave, FileRole::kSaved,
     DataFile::kWorkingHero, false},
    {DataFile::kWorldRunTable, "data.cfg", 9, FileSet::kUnpacked, FileRole::kRunTable,
     DataFile::kWorldRunTable, false},
    {DataFile::kSaveRunTable, "datasave.cfg", 9, FileSet::kUnpacked, FileRole::kRunTable,
     DataFile::kSaveRunTable, false},
    {DataFile::kSavedWorldFingerprint, "datasave.wld", 1, FileSet::kUnpacked, FileRole::kWorldId,
     DataFile::kSavedWorldFingerprint, false},
    {DataFile::kLogo, "logo.kpf", 1, FileSet::kUnpacked, FileRole::kScreenText, DataFile::kLogo,
     false},
    {DataFile::kHelp, "help.txt", 1, FileSet::kUnpacked, FileRole::kScreenText, DataFile::kHelp,
     false},
    {DataFile::kClosing, "closing.txt", 1, FileSet::kUnpacked, FileRole::kScreenText,
     DataFile::kClosing, false},
    {DataFile::kTexts, "texts.txt", 1, FileSet::kUnpacked, FileRole::kScreenText, DataFile::kTexts,
     false},
    {DataFile::kLock, "vartomel.lock", 1, FileSet::kUnpacked, FileRole::kLock, DataFile::kLock,
     false},
}};

inline constexpr std::size_t kDataFileCount = kDataFiles.size();

constexpr std::size_t IndexOf(DataFile file) {
    return static_cast<std::size_t>(file);
}

constexpr const DataFileEntry& EntryOf(DataFile file) {
    return kDataFiles[IndexOf(file)];
}

// The table is indexed by DataFile: entry k describes file k.
consteval bool TableIsInOrder() {
    for (std::size_t i = 0; i < kDataFiles.size(); ++i)
        if (IndexOf(kDataFiles[i].file) != i) return false;
    return true;
}
static_assert(TableIsInOrder());

consteval std::size_t CountOfSet(FileSet set) {
    std::size_t count = 0;
    for (const DataFileEntry& entry : kDataFiles)
        if (entry.set == set) ++count;
    return count;
}

template <FileSet Set>
consteval auto MembersOf() {
    std::array<DataFile, CountOfSet(Set)> members{};
    std::size_t k = 0;
    for (const DataFileEntry& entry : kDataFiles)
        if (entry.set == Set) members[k++] = entry.file;
    return members;
}

// The members of each packed set, in the set's order.
inline constexpr auto kWorldSet = MembersOf<FileSet::kWorld>();
inline constexpr auto kSaveSet = MembersOf<FileSet::kSave>();
static_assert(kWorldSet.size() == 13 && kSaveSet.size() == 4);

// The zero-run table of a packed set.
constexpr DataFile RunTableOf(FileSet set) {
    return set == FileSet::kSave ? DataFile::kSaveRunTable : DataFile::kWorldRunTable;
}

constexpr std::string_view NameOf(DataFile file) {
    return EntryOf(file).name;
}
constexpr std::uint32_t RecordSizeOf(DataFile file) {
    return EntryOf(file).recordSize;
}

// The packed file of a set member: "lokace.kpf" for "lokace.dta".
std::string PackedName(DataFile file);

// The file's full path in a data directory that ends in a path separator.
inline std::string PathIn(const std::string& dataDir, DataFile file) {
    return dataDir + std::string(NameOf(file));
}

}  // namespace vartomel

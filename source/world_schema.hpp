#pragma once
// The schema of world.yaml: one table for each kind of map the source holds
// (the world, the hero, a location, an item, a creature and the entries of
// their lists). A row gives the YAML key, what kind of value it takes, the
// field of the world record it fills and the capacity that field gives, and
// where the reader puts a plain value in the source record. The reader, the
// writer, the compiler's and the checker's capacities and the editor's JSON
// schema (`vartomel-world schema`) all come from these tables; no capacity is
// written out anywhere else.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <type_traits>

#include "packing/screen_text_limits.hpp"
#include "source/world_source.hpp"
#include "world/creature_record.hpp"
#include "world/hero_record.hpp"
#include "world/item_table.hpp"
#include "world/location_record.hpp"
#include "world/name_string.hpp"
#include "world/record_numbers.hpp"
#include "world/text_block.hpp"

namespace vartomel {

enum class ValueKind : std::uint8_t {
    kText,          // a text of the world, several lines
    kName,          // a name: one line of at most 30 characters
    kFlag,          // true or false
    kNumber,        // a whole number in lowest..highest
    kItem,          // an item's id
    kLocation,      // a location's id
    kExit,          // a location's id or out
    kItemList,      // a list of item ids
    kCreatureList,  // a list of creature ids
    kTextList,      // a list of texts, one a line
    kWordList,      // a list of the words of `words`
    kEntryList,     // a list of maps, each of the keys of `entry`
    kMap,           // a map of the keys of `entry`
    kIdMap,         // a map from ids to maps of the keys of `entry`
    kRaw,           // the decompiler's raw bytes: a map of world file names to `entry`
    kHex,           // bytes in hexadecimal digits, two a byte
};

// The tables an entry list, a map or an id map holds.
enum class EntryTable : std::uint8_t {
    kNone,
    kHero,
    kLocation,
    kItem,
    kCreature,
    kExits,
    kVerb,
    kDanger,
    kBarrier,
    kExamineReveal,
    kUseReveal,
    kTrigger,
    kDeathTexts,
    kRawFile,
    kRawBytes,
    kTexts,
};

template <typename Record>
struct SchemaKey {
    std::string_view key;
    ValueKind kind;
    // What the key is for, in the author's words (the editor shows it).
    std::string_view summary;
    // The value in a message ("the take text" of item knife); the key itself when empty.
    std::string_view noun = {};
    // The field of the world record the value fills ("usableItems"), for
    // the checker's messages; empty when it is no field of its own.
    std::string_view member = {};
    // A list holds at most this many entries (0: no limit of its own).
    std::size_t capacity = 0;
    EntryTable entry = EntryTable::kNone;
    // An entry of a list lacks this key only as an error.
    bool required = false;
    // A number's range.
    std::int64_t lowest = 0, highest = 0;
    // A word list's words.
    std::span<const std::string_view> words = {};
    // Where the reader puts a plain value, and the writer finds it; null for
    // the keys that are read and written by hand.
    SourceText Record::*text = nullptr;
    bool Record::*flag = nullptr;
    bool flagDefault = false;
    std::vector<SourceRef> Record::*refs = nullptr;
    SourceRef Record::*ref = nullptr;
};

// The capacities, from the records themselves: a list whose last slot must
// stay empty (entries move up into it) holds one entry less than its slots.
template <typename Array>
inline constexpr std::size_t kAllSlots = std::extent_v<Array>;
template <typename Array>
inline constexpr std::size_t kSlotsButLast = std::extent_v<Array> - 1;

inline constexpr std::size_t kTextCapacity = kTextBlockSize - 1;  // and its zero byte
inline constexpr std::size_t kNameCapacity = NameString::kCapacity;
inline constexpr std::int64_t kHighestNumber = std::numeric_limits<std::int16_t>::max();
inline constexpr std::int64_t kLowestNumber = std::numeric_limits<std::int16_t>::min();
inline constexpr std::size_t kIdCapacity = 64;

inline constexpr std::string_view kDeathWords[] = {"take", "use", "examine"};
inline constexpr std::string_view kScreenFileWords[] = {"help", "logo"};

// The summary of `closing` names what the game shows of the closing lines.
static_assert(kClosingLinesShown == 25 && kClosingLineWidth == 80,
              "the summary of the closing lines names 25 lines of 80 characters");

inline constexpr SchemaKey<SourceWorld> kWorldSchema[] = {
    // Optional: the web page names a world without one by its folder.
    {.key = "title",
     .kind = ValueKind::kName,
     .summary = "the world's name as its author gives it, which the web page and its gallery show",
     .noun = "the title",
     .text = &SourceWorld::title},
    {.key = "intro",
     .kind = ValueKind::kText,
     .summary = "the text shown when a new game starts",
     .noun = "the intro",
     .member = "intro",
     .text = &SourceWorld::intro},
    {.key = "ending",
     .kind = ValueKind::kText,
     .summary = "the text shown at the end",
     .noun = "the ending",
     .member = "ending",
     .text = &SourceWorld::ending},
    // Optional: a world without them shows the engine's own closing lines.
    {.key = "closing",
     .kind = ValueKind::kText,
     .summary = "the lines shown after the game has ended (at most 25 lines of 80 characters)",
     .noun = "the closing lines"},
    // Optional: a text the world does not set shows today's.
    {.key = "texts",
     .kind = ValueKind::kMap,
     .summary = "the engine's own texts as this world shows them, each one line within the room "
                "the screen has for it",
     .noun = "the engine texts",
     .entry = EntryTable::kTexts},
    {.key = "hero",
     .kind = ValueKind::kMap,
     .summary = "where the hero starts and what the hero carries",
     .entry = EntryTable::kHero},
    {.key = "locations",
     .kind = ValueKind::kIdMap,
     .summary = "the places of the world, by id",
     .entry = EntryTable::kLocation},
    {.key = "items",
     .kind = ValueKind::kIdMap,
     .summary = "the things of the world, by id",
     .entry = EntryTable::kItem},
    {.key = "creatures",
     .kind = ValueKind::kIdMap,
     .summary = "the beings the hero can examine, by id",
     .entry = EntryTable::kCreature},
    {.key = "exact_line_ends",
     .kind = ValueKind::kWordList,
     .summary = "help or logo: the file's line ends are copied as they are (written by decompile)",
     .words = kScreenFileWords},
    {.key = "raw",
     .kind = ValueKind::kRaw,
     .summary = "bytes the rest of the source does not describe, laid over the built files last "
                "(written by decompile)",
     .entry = EntryTable::kRawFile},
};

// The keys of `texts`, one for each row of the table of engine texts.
consteval std::array<SchemaKey<SourceWorld>, kEngineTextCount> EngineTextSchema() {
    std::array<SchemaKey<SourceWorld>, kEngineTextCount> rows{};
    for (std::size_t k = 0; k < kEngineTextCount; ++k)
        rows[k] = {
            .key = kEngineTexts[k].key, .kind = ValueKind::kText, .summary = kEngineTexts[k].where};
    return rows;
}
inline constexpr auto kEngineTextSchema = EngineTextSchema();

inline constexpr SchemaKey<SourceWorld> kHeroSchema[] = {
    {.key = "start",
     .kind = ValueKind::kLocation,
     .summary = "the location where the hero starts (default: the first)",
     .noun = "the hero's start",
     .member = "location"},
    {.key = "carries",
     .kind = ValueKind::kItemList,
     .summary = "the items the hero carries at the start",
     .noun = "the hero's carried items",
     .member = "carried",
     .capacity = kSlotsButLast<decltype(HeroRecord::carried)>,
     .refs = &SourceWorld::carried},
};

inline constexpr SchemaKey<SourceLocation> kLocationSchema[] = {
    {.key = "number",
     .kind = ValueKind::kNumber,
     .summary = "pins the location's number",
     .noun = "the number",
     .member = "number",
     .lowest = 1,
     .highest = kHighestNumber},
    {.key = "template",
     .kind = ValueKind::kFlag,
     .summary = "a template: never reached by an exit, copied onto a location by a trigger",
     .flag = &SourceLocation::isTemplate},
    {.key = "description",
     .kind = ValueKind::kText,
     .summary = "the text shown when the hero arrives or looks around",
     .noun = "the description",
     .member = "description",
     .text = &SourceLocation::description},
    {.key = "exits",
     .kind = ValueKind::kMap,
     .summary = "north, south, east and west: a location id, or out",
     .noun = "the exits",
     .member = "exits",
     .entry = EntryTable::kExits},
    {.key = "items",
     .kind = ValueKind::kItemList,
     .summary = "the items lying here",
     .noun = "the items",
     .member = "items",
     .capacity = kSlotsButLast<decltype(LocationRecord::items)>,
     .refs = &SourceLocation::items},
    {.key = "usable",
     .kind = ValueKind::kItemList,
     .summary = "the items that have a use here",
     .noun = "the usable items",
     .member = "usableItems",
     .capacity = kSlotsButLast<decltype(LocationRecord::usableItems)>,
     .refs = &SourceLocation::usable},
    {.key = "creatures",
     .kind = ValueKind::kCreatureList,
     .summary =
         "the creatures whose names the location lists (default: those whose location is this one)",
     .noun = "the creatures",
     .member = "creatureNames",
     .capacity = kAllSlots<decltype(LocationRecord::creatureNames)>},
    {.key = "verbs",
     .kind = ValueKind::kEntryList,
     .summary = "verbs this location understands, each using an item",
     .noun = "the verbs",
     .member = "verbs",
     .capacity = kAllSlots<decltype(LocationRecord::localVerbs)>,
     .entry = EntryTable::kVerb},
    {.key = "dangers",
     .kind = ValueKind::kEntryList,
     .summary = "entering without the item kills the hero; one entry is passed a visit",
     .noun = "the dangers",
     .member = "dangers",
     .capacity = kSlotsButLast<decltype(LocationRecord::dangers)>,
     .entry = EntryTable::kDanger},
    {.key = "barriers",
     .kind = ValueKind::kEntryList,
     .summary = "entering while carrying the item is refused",
     .noun = "the barriers",
     .member = "barriers",
     .capacity = kAllSlots<decltype(LocationRecord::barriers)>,
     .entry = EntryTable::kBarrier},
    {.key = "examine_reveals",
     .kind = ValueKind::kEntryList,
     .summary = "examining the item here countdown times reveals another",
     .member = "examineReveals",
     .capacity = kSlotsButLast<decltype(LocationRecord::examineReveals)>,
     .entry = EntryTable::kExamineReveal},
    {.key = "use_reveals",
     .kind = ValueKind::kEntryList,
     .summary = "using the item here reveals another",
     .member = "useReveals",
     .capacity = kSlotsButLast<decltype(LocationRecord::useReveals)>,
     .entry = EntryTable::kUseReveal},
    {.key = "take_triggers",
     .kind = ValueKind::kEntryList,
     .summary = "taking the item here rewrites target from template",
     .member = "take_triggers",
     .capacity = kAllSlots<decltype(LocationRecord::takeTriggers)>,
     .entry = EntryTable::kTrigger},
    {.key = "examine_triggers",
     .kind = ValueKind::kEntryList,
     .summary = "examining the item here rewrites target from template",
     .member = "examine_triggers",
     .capacity = kAllSlots<decltype(LocationRecord::examineTriggers)>,
     .entry = EntryTable::kTrigger},
    {.key = "use_triggers",
     .kind = ValueKind::kEntryList,
     .summary = "using the item here rewrites target from template",
     .member = "use_triggers",
     .capacity = kAllSlots<decltype(LocationRecord::useTriggers)>,
     .entry = EntryTable::kTrigger},
};

// The staged texts of an item: three records of zvlpro.dta, five of pouzij.dta.
inline constexpr SchemaKey<SourceItem> kItemSchema[] = {
    {.key = "number",
     .kind = ValueKind::kNumber,
     .summary = "pins the item's number",
     .noun = "the number",
     .member = "number",
     .lowest = 1,
     .highest = kItemCount},
    {.key = "name",
     .kind = ValueKind::kName,
     .summary = "the name the player types and sees",
     .noun = "the name",
     .member = "name",
     .text = &SourceItem::name},
    {.key = "takeable",
     .kind = ValueKind::kFlag,
     .summary = "false for a fixed object",
     .member = "takeable",
     .flag = &SourceItem::takeable,
     .flagDefault = true},
    {.key = "consumed_on_use",
     .kind = ValueKind::kFlag,
     .summary = "the item is gone once used",
     .member = "consumedOnUse",
     .flag = &SourceItem::consumedOnUse},
    {.key = "consumed_on_examine",
     .kind = ValueKind::kFlag,
     .summary = "the item is gone once examined",
     .member = "consumedOnExamine",
     .flag = &SourceItem::consumedOnExamine},
    {.key = "unlisted",
     .kind = ValueKind::kFlag,
     .summary = "not shown among the visible things",
     .member = "unlisted",
     .flag = &SourceItem::unlisted},
    {.key = "take",
     .kind = ValueKind::kText,
     .summary = "shown when the item is taken",
     .noun = "the take text",
     .member = "take",
     .text = &SourceItem::take},
    {.key = "examine",
     .kind = ValueKind::kText,
     .summary = "shown when the item is examined",
     .noun = "the examine text",
     .member = "examine",
     .text = &SourceItem::examine},
    {.key = "special_use",
     .kind = ValueKind::kText,
     .summary = "shown when the item is used where it has a use",
     .noun = "the special use text",
     .member = "specialUse",
     .text = &SourceItem::specialUse},
    {.key = "staged_examine",
     .kind = ValueKind::kTextList,
     .summary = "texts shown on examining, in the order the player sees them; the last stays",
     .member = "examineStage",
     .capacity = kStagedExamineGroup},
    {.key = "staged_use",
     .kind = ValueKind::kTextList,
     .summary = "texts shown on using, in the order the player sees them; the last stays",
     .member = "useStage",
     .capacity = kStagedUseGroup},
    {.key = "kills",
     .kind = ValueKind::kWordList,
     .summary = "what kills the hero: take, use, examine",
     .member = "kills",
     .words = kDeathWords},
    {.key = "death",
     .kind = ValueKind::kMap,
     .summary = "the death texts of take, use and examine",
     .noun = "the death texts",
     .member = "death",
     .entry = EntryTable::kDeathTexts},
    {.key = "sudden",
     .kind = ValueKind::kFlag,
     .summary = "its deaths are meant to come at the first try, with no warning before them",
     .flag = &SourceItem::sudden},
};

inline constexpr SchemaKey<SourceCreature> kCreatureSchema[] = {
    {.key = "name",
     .kind = ValueKind::kName,
     .summary = "the creature's name, as the player types it",
     .noun = "the name",
     .member = "name",
     .text = &SourceCreature::name},
    {.key = "location",
     .kind = ValueKind::kLocation,
     .summary = "where the creature is; left out for nowhere",
     .noun = "the location",
     .member = "location"},
    {.key = "text",
     .kind = ValueKind::kText,
     .summary = "shown when the hero examines it",
     .noun = "the text",
     .member = "text",
     .text = &SourceCreature::text},
};

inline constexpr SchemaKey<SourceLocation> kExitsSchema[] = {
    {.key = "north", .kind = ValueKind::kExit, .summary = "the player's S", .noun = "an exit"},
    {.key = "south", .kind = ValueKind::kExit, .summary = "the player's J", .noun = "an exit"},
    {.key = "east", .kind = ValueKind::kExit, .summary = "the player's V", .noun = "an exit"},
    {.key = "west", .kind = ValueKind::kExit, .summary = "the player's Z", .noun = "an exit"},
};

inline constexpr SchemaKey<SourceVerb> kVerbSchema[] = {
    {.key = "name",
     .kind = ValueKind::kName,
     .summary = "the verb as the player types it",
     .noun = "a verb's name",
     .required = true,
     .text = &SourceVerb::name},
    {.key = "item",
     .kind = ValueKind::kItem,
     .summary = "the item the verb uses",
     .noun = "a verb's item"},
};

inline constexpr SchemaKey<SourceDanger> kDangerSchema[] = {
    {.key = "needs",
     .kind = ValueKind::kItem,
     .summary = "the item the hero must carry",
     .noun = "a danger's item",
     .required = true,
     .ref = &SourceDanger::needs},
    {.key = "death",
     .kind = ValueKind::kText,
     .summary = "the death text",
     .noun = "a danger's death text",
     .text = &SourceDanger::death},
    {.key = "death_record",
     .kind = ValueKind::kNumber,
     .summary = "pins the death text's number",
     .lowest = 1,
     .highest = kHighestNumber},
    {.key = "sudden",
     .kind = ValueKind::kFlag,
     .summary = "the death is meant to come at the first entry, with no warning before it",
     .flag = &SourceDanger::sudden},
};

inline constexpr SchemaKey<SourceBarrier> kBarrierSchema[] = {
    {.key = "item",
     .kind = ValueKind::kItem,
     .summary = "the item the hero may not bring in",
     .noun = "a barrier's item",
     .required = true,
     .ref = &SourceBarrier::item},
    {.key = "refusal",
     .kind = ValueKind::kText,
     .summary = "the refusal text",
     .noun = "a barrier's refusal text",
     .text = &SourceBarrier::refusal},
    {.key = "refusal_record",
     .kind = ValueKind::kNumber,
     .summary = "pins the refusal text's number",
     .lowest = 1,
     .highest = kHighestNumber},
};

inline constexpr SchemaKey<SourceReveal> kExamineRevealSchema[] = {
    {.key = "item",
     .kind = ValueKind::kItem,
     .summary = "the item examined",
     .noun = "a reveal's item",
     .required = true,
     .ref = &SourceReveal::item},
    {.key = "reveals",
     .kind = ValueKind::kItem,
     .summary = "the item that appears",
     .noun = "a revealed item",
     .required = true,
     .ref = &SourceReveal::revealed},
    {.key = "countdown",
     .kind = ValueKind::kNumber,
     .summary = "the examination that reveals it (1: the next)",
     .lowest = kLowestNumber,
     .highest = kHighestNumber},
};

inline constexpr SchemaKey<SourceReveal> kUseRevealSchema[] = {
    {.key = "item",
     .kind = ValueKind::kItem,
     .summary = "the item used",
     .noun = "a reveal's item",
     .required = true,
     .ref = &SourceReveal::item},
    {.key = "reveals",
     .kind = ValueKind::kItem,
     .summary = "the item that appears",
     .noun = "a revealed item",
     .required = true,
     .ref = &SourceReveal::revealed},
};

inline constexpr SchemaKey<SourceTrigger> kTriggerSchema[] = {
    {.key = "item",
     .kind = ValueKind::kItem,
     .summary = "the item taken, examined or used",
     .noun = "a trigger's item",
     .required = true,
     .ref = &SourceTrigger::item},
    {.key = "target",
     .kind = ValueKind::kLocation,
     .summary = "the location rewritten",
     .noun = "a trigger's target",
     .required = true,
     .ref = &SourceTrigger::target},
    {.key = "template",
     .kind = ValueKind::kLocation,
     .summary = "the template it is rewritten from",
     .noun = "a trigger's template",
     .required = true,
     .ref = &SourceTrigger::templateLocation},
};

inline constexpr SchemaKey<SourceItem> kDeathTextsSchema[] = {
    {.key = "take",
     .kind = ValueKind::kText,
     .summary = "the death text when taking kills",
     .noun = "a death text"},
    {.key = "use",
     .kind = ValueKind::kText,
     .summary = "the death text when using kills",
     .noun = "a death text"},
    {.key = "examine",
     .kind = ValueKind::kText,
     .summary = "the death text when examining kills",
     .noun = "a death text"},
};

// The most records raw may give a file: more than any number of the world reaches.
inline constexpr std::int64_t kMaxRawRecords = 65535;

inline constexpr SchemaKey<SourceWorld> kRawFileSchema[] = {
    {.key = "records",
     .kind = ValueKind::kNumber,
     .summary = "the file's number of records",
     .lowest = 0,
     .highest = kMaxRawRecords},
    {.key = "bytes",
     .kind = ValueKind::kEntryList,
     .summary = "runs of bytes at a record and offset",
     .entry = EntryTable::kRawBytes},
};

// The offset's highest value is the file's record size less one; the
// table gives the largest record's.
inline constexpr SchemaKey<RawBytes> kRawBytesSchema[] = {
    {.key = "record",
     .kind = ValueKind::kNumber,
     .summary = "the record, counted from 0",
     .lowest = 0,
     .highest = kMaxRawRecords - 1},
    {.key = "offset",
     .kind = ValueKind::kNumber,
     .summary = "the byte in the record",
     .lowest = 0,
     .highest = sizeof(ItemTable) - 1},
    {.key = "hex",
     .kind = ValueKind::kHex,
     .summary = "the bytes, two hexadecimal digits each",
     .required = true},
};

// The text files of a source beside world.yaml, and what the game shows of
// them: the help screen's frame (38 lines of 76 characters, as help.txt is
// written to fit it) and the logo's buffer.
struct ScreenTextFile {
    std::string_view name;
    std::size_t lines = 0, columns = 0;  // 0: no limit of its own
    std::size_t bytes = 0;
};
inline constexpr ScreenTextFile kHelpScreenText{"help.txt", kHelpLinesShown, kHelpLineWidth};
inline constexpr ScreenTextFile kLogoScreenText{"logo.txt", 0, 0, kLogoBufferSize};

// The row of a key; a key no row has does not compile.
template <typename Record, std::size_t N>
consteval const SchemaKey<Record>& KeyOf(const SchemaKey<Record> (&table)[N],
                                         std::string_view key) {
    for (const SchemaKey<Record>& row : table)
        if (row.key == key) return row;
    throw "no such key in the schema";
}
template <typename Record, std::size_t N>
consteval std::size_t CapacityOf(const SchemaKey<Record> (&table)[N], std::string_view key) {
    return KeyOf(table, key).capacity;
}

// The names of a table's keys, for a message: "item, target, template".
template <typename Record>
std::string KeyList(std::span<const SchemaKey<Record>> table, bool requiredOnly = false) {
    std::string list;
    for (const SchemaKey<Record>& row : table)
        if (!requiredOnly || row.required)
            list += (list.empty() ? "" : ", ") + std::string(row.key);
    return list;
}

}  // namespace vartomel

#pragma once
// A world source in memory: what world.yaml, help.txt and logo.txt say, with
// ids in place of numbers and every text where it belongs, each value with
// the place it was written at (empty places for a source made by the
// decompiler). Texts are held already in code page 852. The reader
// (source_reader.hpp) fills it from a folder, the compiler
// (world_compiler.hpp) turns it into the world files, and the decompiler
// makes one from world files.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "packing/data_file_table.hpp"
#include "packing/engine_texts.hpp"
#include "source/source_messages.hpp"

namespace vartomel {

// A text of the world in code page 852; a line break is byte 13.
struct SourceText {
    std::string bytes;
    SourcePlace at;
};

// A reference to a location, item or creature by its id.
struct SourceRef {
    std::string id;
    SourcePlace at;
};

struct SourceExit {
    enum class Kind : std::uint8_t { kNone, kOut, kLocation };
    Kind kind = Kind::kNone;
    SourceRef target;  // for kLocation
};

// A trigger: when item is taken, examined or used here, target is rewritten from templateLocation.
struct SourceTrigger {
    SourceRef item, target, templateLocation;
};

// Examining (countdown times) or using item here reveals revealed.
struct SourceReveal {
    SourceRef item, revealed;
    std::int16_t countdown = 0;  // examine reveals only
};

// Entering without needs kills the hero with death.
struct SourceDanger {
    SourceRef needs;
    SourceText death;
    std::optional<int> record;  // the death text's number, when pinned
    SourcePlace recordAt;
    // The author means the death to come at the first entry without the
    // item (check tells of such a death otherwise). Only the source holds it.
    bool sudden = false;
};

// Entering while carrying item is refused with refusal.
struct SourceBarrier {
    SourceRef item;
    SourceText refusal;
    std::optional<int> record;  // the refusal text's number, when pinned
    SourcePlace recordAt;
};

struct SourceVerb {
    SourceText name;
    std::optional<SourceRef> item;
};

struct SourceLocation {
    std::string id;
    SourcePlace at;
    std::optional<int> number;
    SourcePlace numberAt;
    bool isTemplate = false;
    // In the order of the record: north (S), south (J), east (V), west (Z).
    std::array<SourceExit, 4> exits;
    SourceText description;
    std::vector<SourceRef> items;
    std::vector<SourceRef> usable;
    std::vector<SourceReveal> examineReveals;
    std::vector<SourceReveal> useReveals;
    std::vector<SourceTrigger> takeTriggers;
    std::vector<SourceTrigger> examineTriggers;
    std::vector<SourceTrigger> useTriggers;
    std::vector<SourceVerb> verbs;
    std::vector<SourceDanger> dangers;
    std::vector<SourceBarrier> barriers;
    // The creatures whose names the location lists; when not given, the
    // creatures that lie here, in the order of the source.
    std::optional<std::vector<SourceRef>> creatures;
    SourcePlace creaturesAt;
};

enum class DeathKind : std::uint8_t { kTake, kUse, kExamine };

struct SourceItem {
    std::string id;
    SourcePlace at;
    std::optional<int> number;
    SourcePlace numberAt;
    SourceText name;
    bool takeable = true;
    bool consumedOnUse = false;
    bool consumedOnExamine = false;
    bool unlisted = false;
    SourceText take, examine, specialUse;
    std::vector<SourceText> stagedExamine;  // in the order the player sees them
    SourcePlace stagedExamineAt;
    std::vector<SourceText> stagedUse;
    SourcePlace stagedUseAt;
    // Whether taking, using, examining the item kills the hero, and the
    // death texts, in the order of kDeathWords (world_schema.hpp).
    std::array<bool, 3> kills{};
    std::array<SourceText, 3> death;
    // The author means its deaths to come at the first try (check tells of
    // such a death otherwise). Only the source holds it.
    bool sudden = false;
};

struct SourceCreature {
    std::string id;
    SourcePlace at;
    SourceText name;
    std::optional<SourceRef> location;
    SourceText text;
};

// Bytes the rest of the source does not describe, laid over the compiled
// files last, so that any world comes back byte for byte: a file's number of
// records, and runs of bytes at a record and offset.
struct RawRecordCount {
    DataFile file;
    std::size_t records = 0;
    SourcePlace at;
};
struct RawBytes {
    DataFile file;
    std::size_t record = 0;
    std::size_t offset = 0;
    std::string bytes;
    SourcePlace at;
};

// help.txt or logo.txt: code page 852 as written into the world.
struct SourceScreenText {
    bool present = false;
    std::string bytes;
    // The file's line ends are copied as they are instead of becoming CR LF.
    bool exactLineEnds = false;
};

struct SourceWorld {
    std::string folder;     // the source folder as the author named it
    std::string worldFile;  // its world.yaml, for messages

    // The world's name as its author gives it (in build's manifest); empty: none.
    SourceText title;
    SourceText intro, ending;
    // The lines shown after the game, one a line, when the world has its own.
    std::optional<SourceText> closing;
    // The world's own engine texts, by the order of the table of engine
    // texts; a text the world does not set is empty, and shows today's.
    std::array<std::optional<SourceText>, kEngineTextCount> texts;
    std::optional<SourceRef> start;
    std::vector<SourceRef> carried;
    SourcePlace carriedAt;
    std::vector<SourceLocation> locations;
    std::vector<SourceItem> items;
    std::vector<SourceCreature> creatures;
    std::vector<RawRecordCount> rawCounts;
    std::vector<RawBytes> rawBytes;
    SourceScreenText help, logo;
    // The ids under locations, items or creatures written a second time,
    // which are not read, each with the place of that second key: an
    // unknown id among them is told why.
    std::vector<SourceRef> unreadLocations, unreadItems, unreadCreatures;
};

}  // namespace vartomel

#pragma once
// The numbers of the records play changes (locations, the hero, the item
// table, creatures) that index something of the world, and the rules that
// say whether each lies within the world: one owner for the range rules
// that `vartomel-world check` applies to a world's base files and the game
// applies to a saved position before it loads it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "packing/data_file_table.hpp"
#include "world/creature_record.hpp"
#include "world/hero_record.hpp"
#include "world/item_table.hpp"
#include "world/location_record.hpp"
#include "world/packed_list.hpp"
#include "world/text_block.hpp"

namespace vartomel {

// Directions 1..4 of a location's exits, as world sources and the tool name them.
inline constexpr std::string_view kDirectionWords[] = {"north", "south", "east", "west"};

// What a number of a record indexes.
enum class NumberKind : std::uint8_t {
    kItem,              // 1..500
    kLocation,          // a location of the world
    kExit,              // a location, 0 for no way, negative for the way out of the world
    kCreatureLocation,  // a location, or 0 for none
    kDeathText,         // a record of deads.dta, counted from 1
    kRefusalText,       // a record of nogou.dta, counted from 1
};

// How many records each file of the world set holds: what the numbers can index.
struct WorldExtent {
    std::array<std::int64_t, kDataFileCount> records{};

    std::int64_t Records(DataFile file) const { return records[IndexOf(file)]; }
    std::int64_t& Records(DataFile file) { return records[IndexOf(file)]; }
};

bool InWorld(NumberKind kind, int value, const WorldExtent& world);

// What is wrong with a number outside the world, after what it is ("the
// target of take trigger 1"): "... is location 9, which the world does not
// hold (it has 3)", "... is item 600, outside 1..500", "danger 1 has death
// text 5, which deads.dta does not hold (it has 1 records)".
std::string OutsideWorld(NumberKind kind, int value, const WorldExtent& world,
                         std::string_view what);

// Where a number stands in its record: the field, as messages and a
// source's places name it ("take_triggers[1].target"), and what it is ("the
// target of take trigger 1").
struct NumberPlace {
    std::string field;
    std::string what;
};

namespace record_numbers_detail {

inline std::string Entry(std::string_view list, std::size_t k) {
    return std::string(list) + "[" + std::to_string(k + 1) + "]";
}

template <typename Entry, std::size_t N>
std::size_t Length(const Entry (&list)[N]) {
    std::size_t n = 0;
    while (n < N && !IsEmptyEntry(list[n])) ++n;
    return n;
}

}  // namespace record_numbers_detail

// Each number the record holds, in its lists up to their first empty entry:
// visit(kind, value, place), where place() makes its NumberPlace (only
// wanted for a number outside the world).
template <typename Visit>
void ForEachNumber(const HeroRecord& hero, Visit&& visit) {
    using record_numbers_detail::Entry;
    for (std::size_t k = 0; k < record_numbers_detail::Length(hero.carried); ++k)
        visit(NumberKind::kItem, hero.carried[k].Get(), [k] {
            return NumberPlace{Entry("carried", k), "carried item " + std::to_string(k + 1)};
        });
    // The location a game starts in: the world's start, or where a save was made.
    visit(NumberKind::kLocation, hero.location.Get(), [] {
        return NumberPlace{"location", "the start"};
    });
}

template <typename Visit>
void ForEachNumber(const LocationRecord& l, Visit&& visit) {
    using record_numbers_detail::Entry;
    using record_numbers_detail::Length;
    const auto nth = [](std::string_view text, std::size_t k) {
        return std::string(text) + " " + std::to_string(k + 1);
    };
    // Movement takes the hero's new location from it.
    visit(NumberKind::kLocation, l.number.Get(), [] {
        return NumberPlace{"number", "its own number"};
    });
    for (std::size_t d = 0; d < 4; ++d)
        visit(NumberKind::kExit, l.exits[d].Get(), [d] {
            return NumberPlace{"exits." + std::string(kDirectionWords[d]),
                               "exit " + std::string(kDirectionWords[d])};
        });
    for (std::size_t k = 0; k < Length(l.items); ++k)
        visit(NumberKind::kItem, l.items[k].Get(), [&, k] {
            return NumberPlace{Entry("items", k), nth("item", k) + " lying here"};
        });
    for (std::size_t k = 0; k < Length(l.usableItems); ++k)
        visit(NumberKind::kItem, l.usableItems[k].Get(), [&, k] {
            return NumberPlace{Entry("usableItems", k), nth("usable item", k)};
        });
    for (std::size_t k = 0; k < Length(l.examineReveals); ++k) {
        const ExamineReveal& reveal = l.examineReveals[k];
        visit(NumberKind::kItem, reveal.item.Get(), [&, k] {
            return NumberPlace{Entry("examineReveals", k),
                               "the item of " + nth("examine reveal", k)};
        });
        visit(NumberKind::kItem, reveal.revealedItem.Get(), [&, k] {
            return NumberPlace{Entry("examineReveals", k),
                               "the item " + nth("examine reveal", k) + " reveals"};
        });
    }
    for (std::size_t k = 0; k < Length(l.useReveals); ++k) {
        const UseReveal& reveal = l.useReveals[k];
        visit(NumberKind::kItem, reveal.item.Get(), [&, k] {
            return NumberPlace{Entry("useReveals", k), "the item of " + nth("use reveal", k)};
        });
        visit(NumberKind::kItem, reveal.revealedItem.Get(), [&, k] {
            return NumberPlace{Entry("useReveals", k),
                               "the item " + nth("use reveal", k) + " reveals"};
        });
    }
    struct Triggers {
        const char* field;
        const char* kind;
        const TriggerEntry (*entries)[kTriggerEntries];
    };
    for (const Triggers& list :
         {Triggers{"take_triggers", "take trigger", &l.takeTriggers},
          Triggers{"examine_triggers", "examine trigger", &l.examineTriggers},
          Triggers{"use_triggers", "use trigger", &l.useTriggers}}) {
        for (std::size_t k = 0; k < Length(*list.entries); ++k) {
            const TriggerEntry& t = (*list.entries)[k];
            const auto place = [&list, &nth, k](std::string_view part, std::string_view of) {
                return [&list, &nth, k, part, of] {
                    return NumberPlace{Entry(list.field, k) + std::string(part),
                                       std::string(of) + nth(list.kind, k)};
                };
            };
            visit(NumberKind::kItem, t.item.Get(), place("", "the item of "));
            visit(NumberKind::kLocation, t.target.Get(), place(".target", "the target of "));
            visit(NumberKind::kLocation, t.templateLocation.Get(),
                  place(".template", "the template of "));
        }
    }
    for (std::size_t k = 0; k < Length(l.localVerbs); ++k)
        visit(NumberKind::kItem, l.localVerbItems[k].Get(), [&, k] {
            return NumberPlace{Entry("verbs", k), "the item of " + nth("verb", k)};
        });
    for (std::size_t k = 0; k < Length(l.dangers); ++k) {
        const DangerEntry& danger = l.dangers[k];
        visit(NumberKind::kItem, danger.requiredItem.Get(), [&, k] {
            return NumberPlace{Entry("dangers", k), "the item " + nth("danger", k) + " needs"};
        });
        visit(NumberKind::kDeathText, danger.deathText.Get(), [&, k] {
            return NumberPlace{Entry("dangers", k) + ".death", nth("danger", k)};
        });
    }
    for (std::size_t k = 0; k < Length(l.barriers); ++k) {
        const BarrierEntry& barrier = l.barriers[k];
        visit(NumberKind::kItem, barrier.item.Get(), [&, k] {
            return NumberPlace{Entry("barriers", k), "the item of " + nth("barrier", k)};
        });
        visit(NumberKind::kRefusalText, barrier.refusalText.Get(), [&, k] {
            return NumberPlace{Entry("barriers", k) + ".refusal", nth("barrier", k)};
        });
    }
}

template <typename Visit>
void ForEachNumber(const CreatureRecord& creature, Visit&& visit) {
    visit(NumberKind::kCreatureLocation, creature.location.Get(), [] {
        return NumberPlace{"location", "its location"};
    });
}

// The staged texts of an item: examine (zvlpro.dta, three records an item)
// or use (pouzij.dta, five).
enum class StagedTexts : std::uint8_t { kExamine, kUse };

// What is wrong with item index i's stage counter of the given texts (its
// examineStage or useStage), or nothing: a stage beyond the item's group,
// or reading a record the file does not hold.
std::string StageOutsideWorld(StagedTexts texts, std::size_t i, int stage,
                              const WorldExtent& world);

// The text files that hold records of each item, and how many records an
// item has in each: the take, examine and special use texts, the staged
// examine and use texts, the death texts.
struct ItemTextFile {
    DataFile file;
    std::int64_t group;
};
inline constexpr ItemTextFile kItemTextFiles[] = {
    {DataFile::kTakeTexts, 1},
    {DataFile::kExamineTexts, 1},
    {DataFile::kSpecialUseTexts, 1},
    {DataFile::kStagedExamineTexts, kStagedExamineGroup},
    {DataFile::kStagedUseTexts, kStagedUseGroup},
    {DataFile::kItemDeathTexts, 1},
};

// The names of the item text files that hold no records for item n
// (1..500), joined with ", "; empty when all of them do.
std::string MissingItemTexts(ItemNumber item, const WorldExtent& world);

}  // namespace vartomel

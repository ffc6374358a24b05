#pragma once
// The readers of the text record files: each fetches one record by number,
// cuts it in plain mode and shows it in the message panel. Numbers are taken
// as the world gives them; one that names no record ends the run with an
// error naming the file and the record.

#include <string_view>

#include "screen/display.hpp"
#include "view/message_panel.hpp"
#include "world/world.hpp"

namespace vartomel {

// seber.dta record item - 1.
void ShowTakeText(World& world, MessagePanel& messages, Display& display, ItemNumber item);
// proz.dta record item - 1.
void ShowExamineText(World& world, MessagePanel& messages, Display& display, ItemNumber item);
// zvlpro.dta: the item's three records chosen by its examineStage, which counts down.
void ShowStagedExamineText(World& world, MessagePanel& messages, Display& display, ItemNumber item);
// zvlpou.dta record item - 1.
void ShowSpecialUseText(World& world, MessagePanel& messages, Display& display, ItemNumber item);
// pouzij.dta: the item's five records chosen by its useStage, which counts down.
void ShowStagedUseText(World& world, MessagePanel& messages, Display& display, ItemNumber item);
// deads.dta: the death text of danger entry k of the current location.
void ShowDangerText(World& world, MessagePanel& messages, Display& display, int k);
// nogou.dta record refusalText - 1; the file is opened and closed again.
// `of` says where the number came from, for the error a bad one ends with
// (" of barrier 1 of location 2, field barriers").
void ShowRefusalText(World& world, MessagePanel& messages, Display& display, int refusalText,
                     std::string_view of);
void ShowRefusalText(World& world, MessagePanel& messages, Display& display, int refusalText);
// The text of hlemh.dta record `record` itself (not record - 1).
void ShowCreatureText(World& world, MessagePanel& messages, Display& display, int record);

// The record of a staged text: the item's first record plus stage - 1 when
// the stage is above 1, which then counts down; the first record otherwise.
std::int64_t StagedRecord(std::uint8_t& stage, ItemNumber item, int groupSize);

}  // namespace vartomel

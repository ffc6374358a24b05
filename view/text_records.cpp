/*
 * Turns the number of an item, danger, refusal or creature into a record of a text file, reads
 * that record into a buffer kept in the World, and passes it to the message panel in plain mode.
 * Most numbers count from 1 and records from 0, so 1 is subtracted on the way; staged texts first
 * go through StagedRecord, which also lowers the stage. The record is read before the panel is
 * touched, so a failed read leaves the panel as it was.
 */
#include "view/text_records.hpp"

#include <string>

#include "platform/runtime_error.hpp"
#include "world/record_access.hpp"

namespace vartomel {

namespace {

// The description in what goes to ReadRecordAt so that an error can say which text was wanted. The
// buffer is overwritten by each call that uses it.
void ShowRecord(MessagePanel& messages, Display& display, RecordFile& file, std::int64_t record,
                TextBlock& buffer, const std::string& what) {
    ReadRecordAt(file, record, buffer, what);
    FillMessageLines(messages, buffer, CutMode::kPlain);
    ShowMessageLines(messages, display);
}

std::string Of(const char* text, int number) {
    return std::string(text) + " " + std::to_string(number);
}

}  // namespace

// Each item owns groupSize records in a row. With groups of 3, item 2 owns records 3..5: stage 3
// returns 5 and leaves 2, stage 2 returns 4 and leaves 1. Stages 1 and 0 both return 3 and stay as
// they are.
std::int64_t StagedRecord(std::uint8_t& stage, ItemNumber item, int groupSize) {
    const std::int64_t first = static_cast<std::int64_t>(groupSize) * (item - 1);
    if (stage > 1) {
        // Computed before the stage goes down, since it depends on the old value.
        const std::int64_t record = first + stage - 1;
        --stage;
        return record;
    }
    return first;
}

void ShowTakeText(World& world, MessagePanel& messages, Display& display, ItemNumber item) {
    // Item 0 becomes record -1 here, which ReadRecordAt answers with a range check error.
    ShowRecord(messages, display, world.files[DataFile::kTakeTexts], item - 1LL, world.takeText,
               Of("take text of item", item));
}

void ShowExamineText(World& world, MessagePanel& messages, Display& display, ItemNumber item) {
    ShowRecord(messages, display, world.files[DataFile::kExamineTexts], item - 1LL,
               world.examineText, Of("examine text of item", item));
}

void ShowStagedExamineText(World& world, MessagePanel& messages, Display& display,
                           ItemNumber item) {
    // ExamineStage gives a reference into the item table, so the countdown is kept in the world
    // and the next call shows the next text.
    const std::int64_t record =
        StagedRecord(ExamineStage(world.items, item), item, kStagedExamineGroup);
    ShowRecord(messages, display, world.files[DataFile::kStagedExamineTexts], record,
               world.examineText, Of("staged examine text of item", item));
}

void ShowSpecialUseText(World& world, MessagePanel& messages, Display& display, ItemNumber item) {
    ShowRecord(messages, display, world.files[DataFile::kSpecialUseTexts], item - 1LL,
               world.specialUseText, Of("special use text of item", item));
}

void ShowStagedUseText(World& world, MessagePanel& messages, Display& display, ItemNumber item) {
    // UseStage checks the item number, so an item outside the table ends here and no record is
    // computed from it.
    const std::int64_t record = StagedRecord(UseStage(world.items, item), item, kStagedUseGroup);
    ShowRecord(messages, display, world.files[DataFile::kStagedUseTexts], record,
               world.stagedUseText, Of("staged use text of item", item));
}

void ShowDangerText(World& world, MessagePanel& messages, Display& display, int k) {
    // Must come before the entry is used as an index. The error names the file of locations
    // because the danger entries are part of a location's record.
    if (k < 1 || k > 100)
        throw RuntimeError(kRangeCheckError, "index",
                           world.files[DataFile::kWorkingLocations].Path(),
                           "danger entry " + std::to_string(k) + " is outside 1..100");
    // The entry holds the number of a death text, counted from 1. If it names no record, the error
    // tells the location and the field it came from.
    const int text = world.CurrentLocation.dangers[k - 1].deathText.Get();
    ShowRecord(messages, display, world.files[DataFile::kDangerTexts], text - 1LL, world.dangerText,
               Of("death text", text) + " of location " +
                   std::to_string(world.CurrentLocation.number.Get()) + ", field dangers");
}

// The text in of is appended to the description as it stands, so a caller has to supply the space
// before it.
void ShowRefusalText(World& world, MessagePanel& messages, Display& display, int refusalText,
                     std::string_view of) {
    RecordFile& file = world.files[DataFile::kRefusalTexts];
    world.files.Open(DataFile::kRefusalTexts);
    ReadRecordAt(file, refusalText - 1LL, world.refusalText,
                 Of("refusal text", refusalText) + std::string(of));
    // The text is already in world.refusalText, so the file can be closed before the message is
    // shown.
    file.Close();
    FillMessageLines(messages, world.refusalText, CutMode::kPlain);
    ShowMessageLines(messages, display);
}

void ShowRefusalText(World& world, MessagePanel& messages, Display& display, int refusalText) {
    ShowRefusalText(world, messages, display, refusalText, {});
}

// The record counts from 0. The whole creature is read into world.creature, replacing the one held
// there, and its text field is shown.
void ShowCreatureText(World& world, MessagePanel& messages, Display& display, int record) {
    ReadRecordAt(world.files[DataFile::kWorkingCreatures], record, world.creature,
                 Of("creature", record));
    FillMessageLines(messages, world.creature.text, CutMode::kPlain);
    ShowMessageLines(messages, display);
}

}  // namespace vartomel

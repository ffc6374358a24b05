#include "world/record_numbers.hpp"

namespace vartomel {

namespace {

bool IsLocation(int value, const WorldExtent& world) {
    return value >= 1 && value <= world.Records(DataFile::kBaseLocations);
}

bool IsRecordOf(DataFile file, int value, const WorldExtent& world) {
    return value >= 1 && value <= world.Records(file);
}

std::string TextOutside(std::string_view what, const char* text, DataFile file, int value,
                        const WorldExtent& world) {
    return std::string(what) + " has " + text + " " + std::to_string(value) + ", which " +
           std::string(NameOf(file)) + " does not hold (it has " +
           std::to_string(world.Records(file)) + " records)";
}

}  // namespace

bool InWorld(NumberKind kind, int value, const WorldExtent& world) {
    switch (kind) {
        case NumberKind::kItem:
            return value >= 1 && value <= kItemCount;
        case NumberKind::kLocation:
            return IsLocation(value, world);
        case NumberKind::kExit:
            return value <= 0 || IsLocation(value, world);
        case NumberKind::kCreatureLocation:
            return value == 0 || IsLocation(value, world);
        case NumberKind::kDeathText:
            return IsRecordOf(DataFile::kDangerTexts, value, world);
        case NumberKind::kRefusalText:
            return IsRecordOf(DataFile::kRefusalTexts, value, world);
    }
    return false;
}

std::string OutsideWorld(NumberKind kind, int value, const WorldExtent& world,
                         std::string_view what) {
    switch (kind) {
        case NumberKind::kItem:
            return std::string(what) + " is item " + std::to_string(value) + ", outside 1.." +
                   std::to_string(kItemCount);
        case NumberKind::kDeathText:
            return TextOutside(what, "death text", DataFile::kDangerTexts, value, world);
        case NumberKind::kRefusalText:
            return TextOutside(what, "refusal text", DataFile::kRefusalTexts, value, world);
        case NumberKind::kLocation:
        case NumberKind::kExit:
        case NumberKind::kCreatureLocation:
            break;
    }
    return std::string(what) + " is location " + std::to_string(value) +
           ", which the world does not hold (it has " +
           std::to_string(world.Records(DataFile::kBaseLocations)) + ")";
}

std::string StageOutsideWorld(StagedTexts texts, std::size_t i, int stage,
                              const WorldExtent& world) {
    const bool examine = texts == StagedTexts::kExamine;
    const std::string what = examine ? "examine" : "use";
    const std::int64_t group = examine ? kStagedExamineGroup : kStagedUseGroup;
    const DataFile file = examine ? DataFile::kStagedExamineTexts : DataFile::kStagedUseTexts;
    if (stage > group)
        return what + " stage " + std::to_string(stage) + " reaches beyond the item's " +
               std::to_string(group) + " staged " + what + " texts";
    const std::int64_t record = static_cast<std::int64_t>(i) * group + stage - 1;
    if (stage > 0 && world.Records(file) <= record)
        return what + " stage " + std::to_string(stage) + " reads record " +
               std::to_string(record) + " of " + std::string(NameOf(file)) +
               ", which the file does not hold";
    return {};
}

std::string MissingItemTexts(ItemNumber item, const WorldExtent& world) {
    std::string missing;
    for (const ItemTextFile& texts : kItemTextFiles)
        if (world.Records(texts.file) < std::int64_t{item} * texts.group)
            missing += (missing.empty() ? "" : ", ") + std::string(NameOf(texts.file));
    return missing;
}

}  // namespace vartomel

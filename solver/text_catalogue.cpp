#include "solver/text_catalogue.hpp"

#include <algorithm>

#include "compile/world_members.hpp"
#include "view/message_panel.hpp"
#include "world/text_block.hpp"

namespace vartomel {

namespace {

constexpr auto kExamineGroup = static_cast<std::size_t>(kStagedExamineGroup);
constexpr auto kUseGroup = static_cast<std::size_t>(kStagedUseGroup);

// The lines of one message, as one string, into `joined` (whose room is
// kept from one message to the next).
const std::string& JoinInto(std::string& joined, std::span<const std::string> lines) {
    joined.clear();
    for (const std::string& line : lines) {
        joined += line;
        joined += '\r';
    }
    return joined;
}

// The record offset of a staged text as the player counts them: a stage of s
// shows record s - 1 first, then s - 2, ..., then record 0 for good.
std::string StagedName(std::size_t offset, int stage) {
    // With stage 3, offset 2 is text 1, offset 1 is text 2 and offset 0 is text 3, while offset 3
    // lies beyond the counter's reach and is named by its record instead. Stage 0 is counted as 1,
    // so offset 0 is then text 1.
    if (static_cast<int>(offset) < std::max(stage, 1))
        return std::to_string(std::max(stage, 1) - static_cast<int>(offset));
    return "record " + std::to_string(offset + 1) + " (never shown by its stage " +
           std::to_string(stage) + ")";
}

// The first entry of the world's locations that shows text record `text`.
template <typename Entry, std::size_t N>
std::string FirstUser(const WorldFiles& world, const WorldNames& names, int text, const char* field,
                      Entry (LocationRecord::*list)[N], std::int16_t (*textOf)(const Entry&)) {
    // Text numbers in the entries count from 1, as do location numbers. An empty result means that
    // no entry refers to the text, and the constructor then leaves the text out of the catalogue.
    for (std::size_t l = 0; l < world.locations.size(); ++l) {
        const auto& entries = world.locations[l].*list;
        for (std::size_t k = 0; k < N; ++k)
            if (!IsEmptyEntry(entries[k]) && textOf(entries[k]) == text)
                return names.Location(static_cast<int>(l + 1)) + ": " + field + " " +
                       std::to_string(k + 1);
    }
    return {};
}

}  // namespace

TextCatalogue::TextCatalogue(const WorldFiles& world, const WorldNames& names)
    : stagedExamine_(world.stagedExamineTexts.size(), kNoText),
      stagedUse_(world.stagedUseTexts.size(), kNoText) {
    Add(world.storyTexts.intro, true, "intro");
    Add(world.storyTexts.ending, true, "ending");
    const auto item = [&](std::size_t index) {
        return "item " + names.Item(static_cast<int>(index + 1)) + ": ";
    };
    for (std::size_t i = 0; i < static_cast<std::size_t>(kItemCount); ++i) {
        if (!IsWorldItem(world, names.items, static_cast<int>(i) + 1)) continue;
        if (i < world.takeTexts.size()) Add(world.takeTexts[i], false, item(i) + "take text");
        if (i < world.examineTexts.size())
            Add(world.examineTexts[i], false, item(i) + "examine text");
        if (i < world.specialUseTexts.size())
            Add(world.specialUseTexts[i], false, item(i) + "special use text");
        for (std::size_t o = 0;
             o < kExamineGroup && kExamineGroup * i + o < world.stagedExamineTexts.size(); ++o)
            stagedExamine_[kExamineGroup * i + o] =
                Add(world.stagedExamineTexts[kExamineGroup * i + o], false,
                    item(i) + "staged examine text " + StagedName(o, world.items.examineStage[i]));
        for (std::size_t o = 0; o < kUseGroup && kUseGroup * i + o < world.stagedUseTexts.size();
             ++o)
            stagedUse_[kUseGroup * i + o] =
                Add(world.stagedUseTexts[kUseGroup * i + o], false,
                    item(i) + "staged use text " + StagedName(o, world.items.useStage[i]));
        if (i < world.itemDeathTexts.size()) {
            const DeathTexts& death = world.itemDeathTexts[i];
            Add(death.take, false, item(i) + "death by taking");
            Add(death.use, false, item(i) + "death by using");
            Add(death.examine, false, item(i) + "death by examining");
        }
    }
    for (std::size_t r = 0; r < world.dangerTexts.size(); ++r) {
        const std::string user = FirstUser(
            world, names, static_cast<int>(r + 1), "danger", &LocationRecord::dangers,
            +[](const DangerEntry& e) { return e.deathText.Get(); });
        if (!user.empty()) Add(world.dangerTexts[r], false, "location " + user + " death text");
    }
    for (std::size_t r = 0; r < world.refusalTexts.size(); ++r) {
        const std::string user = FirstUser(
            world, names, static_cast<int>(r + 1), "barrier", &LocationRecord::barriers,
            +[](const BarrierEntry& e) { return e.refusalText.Get(); });
        if (!user.empty()) Add(world.refusalTexts[r], false, "location " + user + " refusal");
    }
    for (std::size_t c = 0; c < world.creatures.size(); ++c)
        Add(world.creatures[c].text, false, "creature " + names.Creature(c) + ": text");
}

std::uint32_t TextCatalogue::Add(std::span<const std::uint8_t> text, bool wrapped,
                                 std::string label) {
    MessagePanel panel;
    FillMessageLines(panel, text, wrapped ? CutMode::kWrapped : CutMode::kPlain);
    const std::span<const std::string> lines(panel.MessageLines.data() + 1,
                                             panel.NextMessageLine - 1u);
    // A record with nothing to read is no content of the world.
    if (std::all_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find_first_not_of(' ') == std::string::npos;
        }))
        return kNoText;
    const auto index = static_cast<std::uint32_t>(labels_.size());
    byLines_.emplace(JoinInto(joined_, lines), index);
    labels_.push_back(std::move(label));
    shown_.push_back(false);
    return index;
}

void TextCatalogue::StagesShown(const StageCounter& counter, std::uint8_t value) {
    const std::size_t group = counter.examine ? kExamineGroup : kUseGroup;
    const std::vector<std::uint32_t>& records = counter.examine ? stagedExamine_ : stagedUse_;
    // A counter of v shows the record v - 1 of the item's group (v >= 2), the
    // first one at 1.
    for (std::size_t v = 1; v <= value && v <= group; ++v) {
        const std::size_t record = counter.item * group + v - 1;
        if (record < records.size() && records[record] != kNoText) shown_[records[record]] = true;
    }
}

void TextCatalogue::Message(std::span<const std::string> lines) {
    const auto [from, to] = byLines_.equal_range(JoinInto(joined_, lines));
    for (auto it = from; it != to; ++it) shown_[it->second] = true;
}

// Merges by number, not by wording, so both catalogues must come from the same world and names.
// Marks are only added, so catalogues can be merged in any order or more than once.
void TextCatalogue::TakeShown(const TextCatalogue& other) {
    for (std::size_t i = 0; i < shown_.size() && i < other.shown_.size(); ++i)
        if (other.shown_[i]) shown_[i] = true;
}

std::vector<std::string> TextCatalogue::Unshown() const {
    std::vector<std::string> unshown;
    for (std::size_t i = 0; i < labels_.size(); ++i)
        if (!shown_[i]) unshown.push_back(labels_[i]);
    return unshown;
}

}  // namespace vartomel

#include "solver/search_worker.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "commands/command_table.hpp"
#include "commands/item_lists.hpp"
#include "game/command_words.hpp"
#include "screen/toolkit.hpp"
#include "solver/changing_records.hpp"
#include "solver/item_order.hpp"
#include "solver/player_commands.hpp"
#include "solver/record_bytes.hpp"
#include "world/text_block.hpp"

namespace vartomel {

std::span<const std::uint8_t> StagesOf(const ItemTable& table) {
    return BytesOf(table).subspan(kStagesAt, kStagesSize);
}

namespace {

// Sorting touches only the copy, not the file's bytes. The file must hold at least r + 1 records,
// since subspan does not check its range.
LocationRecord RecordOf(const std::vector<std::uint8_t>& file, std::size_t r, bool sort) {
    LocationRecord record;
    SetFrom(record, std::span(file).subspan(r * sizeof(LocationRecord), sizeof(LocationRecord)));
    if (sort) SortItems(record.items);
    return record;
}

}  // namespace

RowShape::RowShape(const WorldFiles& world, bool onlyChanging)
    : records(world.locations.size()), slotOf(records, kNoSlot) {
    const std::vector<bool> changing = RecordsThatCanChange(world);
    for (std::size_t r = 0; r < records; ++r) {
        if (onlyChanging && !changing[r]) continue;
        slotOf[r] = kFirstRecordPart + recordAt.size();
        recordAt.push_back(r);
    }
    playedStagesSlot = kFirstRecordPart + recordAt.size();
}

SearchWorker::SearchWorker(const WorldFiles& world, const WorldNames& names, const RowShape& shape,
                           const Zones& zones, const PartPools& pools, bool orderMatters,
                           bool verify, const CommandCache* cache, bool killingRideAlong)
    : texts_(world, names),
      game_(world, &texts_),
      world_(world),
      shape_(shape),
      zones_(zones),
      pools_(pools),
      cache_(cache),
      records_(world.locations.size()),
      orderMatters_(orderMatters),
      verify_(verify),
      firstItems_(game_.GameState().world.items),
      slicing_(world, StagesOf(firstItems_), killingRideAlong),
      fileRecords_(records_, kNoPart) {}

void SearchWorker::ForgetFiles() {
    std::fill(std::begin(fileRecords_), std::end(fileRecords_), kNoPart);
    fileCreatures_ = kNoPart;
}

void SearchWorker::Restore(std::span<const std::uint32_t> row) {
    World& world = game_.GameState().world;
    written_.clear();
    SetFrom(world.hero, pools_.heroes.Bytes(row[kHeroPart]));
    std::memcpy(reinterpret_cast<std::uint8_t*>(&world.items) + kStagesAt,
                pools_.stages.Bytes(row[pools_.playedStagesSlot]).data(), kStagesSize);
    SetFrom(world.CurrentLocation, pools_.locations.Bytes(row[kCurrentPart]));
    if (fileCreatures_ != row[kCreaturesPart]) {
        game_.WriteWhole(DataFile::kWorkingCreatures,
                         pools_.creatureFiles.Bytes(row[kCreaturesPart]));
        fileCreatures_ = row[kCreaturesPart];
    }
    for (std::size_t i = 0; i < shape_.recordAt.size(); ++i) {
        const std::size_t r = shape_.recordAt[i];
        const std::uint32_t part = row[kFirstRecordPart + i];
        if (fileRecords_[r] == part) continue;
        game_.WriteRecord(DataFile::kWorkingLocations, r, pools_.locations.Bytes(part));
        fileRecords_[r] = part;
    }
}

void SearchWorker::Capture(std::span<const std::uint32_t> before, Step& step) {
    World& world = game_.GameState().world;
    if (!orderMatters_) {
        SortItems(world.hero.carried);
        SortItems(world.CurrentLocation.items);
    }
    std::vector<std::uint32_t>& row = step.row;
    row.assign(pools_.playedStagesSlot + 1, kNoPart);
    if (!before.empty()) row.assign(before.begin(), before.end());
    // The part before if these bytes are its bytes, else the bytes to pool.
    const auto keep = [&](std::size_t slot, std::span<const std::uint8_t> bytes) {
        if (!before.empty() && SameBytes(pools_.Of(slot).Bytes(before[slot]), bytes)) return;
        row[slot] = kNoPart;
        step.newParts.push_back({slot, {bytes.begin(), bytes.end()}});
    };
    keep(kHeroPart, BytesOf(world.hero));
    keep(kStagesPart, slicing_.Key(StagesOf(world.items)));
    keep(pools_.playedStagesSlot, StagesOf(world.items));
    // After a move the location in memory is most often the record it was read from.
    const int here = world.hero.location.Get();
    const std::size_t hereSlot = shape_.SlotOf(here);
    const bool hereIsRecord = hereSlot != kNoSlot;
    if (!before.empty() && hereIsRecord && before[hereSlot] != before[kCurrentPart] &&
        SameBytes(pools_.locations.Bytes(before[hereSlot]), BytesOf(world.CurrentLocation)))
        row[kCurrentPart] = before[hereSlot];
    else
        keep(kCurrentPart, BytesOf(world.CurrentLocation));

    if (before.empty() || game_.TransformedLocations()) {
        const std::vector<std::uint8_t> file = game_.FileBytes(DataFile::kWorkingLocations);
        if (file.size() != records_ * sizeof(LocationRecord))
            throw std::runtime_error("the working location file changed its size");
        for (std::size_t i = 0; i < shape_.recordAt.size(); ++i) {
            const std::size_t r = shape_.recordAt[i];
            const LocationRecord record = RecordOf(file, r, !orderMatters_);
            keep(kFirstRecordPart + i, BytesOf(record));
            // A record not pooled yet, or sorted here, is not known as a part
            // of the file.
            const bool asInFile = SameBytes(
                BytesOf(record),
                std::span(file).subspan(r * sizeof(LocationRecord), sizeof(LocationRecord)));
            fileRecords_[r] = asInFile ? row[kFirstRecordPart + i] : kNoPart;
        }
        keep(kCreaturesPart, game_.FileBytes(DataFile::kWorkingCreatures));
        fileCreatures_ = row[kCreaturesPart];
    } else {
        for (const auto& [r, record] : written_) {
            if (shape_.slotOf[r] == kNoSlot) continue;
            keep(shape_.slotOf[r], BytesOf(record));
            fileRecords_[r] = kNoPart;
        }
    }
    if (hereIsRecord) {
        step.overlay = hereSlot;
        row[hereSlot] = row[kCurrentPart];
    }
    if (verify_) Verify(step);
}

void SearchWorker::Verify(const Step& step) {
    const auto bytes = [&](std::size_t slot) -> std::span<const std::uint8_t> {
        if (step.row[slot] != kNoPart) return pools_.Of(slot).Bytes(step.row[slot]);
        for (const NewPart& part : step.newParts)
            if (part.slot == slot) return part.bytes;
        return {};
    };
    const std::vector<std::uint8_t> file = game_.FileBytes(DataFile::kWorkingLocations);
    for (std::size_t r = 0; r < records_; ++r) {
        const std::size_t slot = shape_.slotOf[r];
        if (slot == step.overlay) continue;
        const auto inFile =
            std::span(file).subspan(r * sizeof(LocationRecord), sizeof(LocationRecord));
        if (slot == kNoSlot ? !SameBytes(inFile, BytesOf(world_.locations[r]))
                            : !SameBytes(BytesOf(RecordOf(file, r, !orderMatters_)), bytes(slot)))
            throw std::logic_error("solver: location record " + std::to_string(r) +
                                   " changed unseen");
    }
    const ItemTable& items = game_.GameState().world.items;
    if (!SameBytes(BytesOf(items).first(kStagesAt), BytesOf(firstItems_).first(kStagesAt)))
        throw std::logic_error("solver: the item table changed beyond its stage counters");
    if (!SameBytes(game_.FileBytes(DataFile::kWorkingCreatures), bytes(kCreaturesPart)))
        throw std::logic_error("solver: the creature file changed unseen");
}

// A command that rebuilt a location fired the entries of the trigger list
// its verb walks, in the place it was typed in, that name its item: the
// item typed (which names, when every typed name fits one item, tell), the
// item bound to the verb typed, or for a move the item that the danger of
// the place arrived at uses on the way in.
std::vector<EntryKey> SearchWorker::Fired(const std::string& line, const LocationRecord& here,
                                          const HeroRecord& hero,
                                          std::span<const std::uint32_t> row) const {
    const ItemTable& items = firstItems_;
    const auto named = [&](std::string_view name) -> std::int16_t {
        for (const std::span<const Int16LE> list :
             {std::span<const Int16LE>(here.items), std::span<const Int16LE>(hero.carried)})
            for (const Int16LE& item : list) {
                if (item.Get() == 0) break;
                if (item.Get() <= kItemCount &&
                    LowerCaseAscii(ItemName(items, item.Get()).View()) == name)
                    return item.Get();
            }
        return 0;
    };
    int kind = kUseTrigger;
    std::int16_t item = 0;
    const TriggerEntry* list = here.useTriggers;
    const auto exits = here.exits;
    LocationRecord arrived;
    const std::string_view typed = line;
    const std::optional<CommandWords> command = NamedCommand(UpperCaseAscii(FirstWord(typed)));
    const TriggerSource source = command ? command->triggers : TriggerSource::kLocationVerbItems;
    const std::string_view name = typed.find(' ') == std::string_view::npos
                                      ? std::string_view{}
                                      : typed.substr(typed.find(' ') + 1);
    switch (source) {
        case TriggerSource::kArrivalUseTriggers: {
            const int exit = exits[static_cast<std::size_t>(command->direction - 1)].Get();
            const std::size_t slot = shape_.SlotOf(exit);
            if (slot == kNoSlot) return {};
            SetFrom(arrived, pools_.locations.Bytes(row[slot]));
            item = arrived.dangers[0].requiredItem.Get();
            list = arrived.useTriggers;
            break;
        }
        case TriggerSource::kTakeTriggers:
            item = named(name);
            kind = kTakeTrigger;
            list = here.takeTriggers;
            break;
        case TriggerSource::kExamineTriggers:
            item = named(name);
            kind = kExamineTrigger;
            list = here.examineTriggers;
            break;
        case TriggerSource::kUseTriggers:
            item = named(name);
            break;
        case TriggerSource::kNone:
        case TriggerSource::kLocationVerbItems:
            for (std::size_t k = 0; k < std::size(here.localVerbs) && !here.localVerbs[k].Empty();
                 ++k)
                if (LowerCaseAscii(here.localVerbs[k].View()) == line) {
                    item = here.localVerbItems[k].Get();
                    break;
                }
            break;
    }
    std::vector<EntryKey> fired;
    if (item == 0) return fired;
    for (std::size_t i = 0; i < kTriggerEntries && !IsEmptyEntry(list[i]); ++i)
        if (list[i].item.Get() == item)
            fired.emplace_back(kind, item, list[i].target.Get(), list[i].templateLocation.Get());
    return fired;
}

LocationRecord SearchWorker::ReadPlace(std::int16_t number) {
    for (const auto& [r, record] : written_)
        if (r + 1 == static_cast<std::size_t>(number)) return record;
    LocationRecord record;
    const auto r = static_cast<std::size_t>(number - 1);
    if (fileRecords_[r] != kNoPart) {
        SetFrom(record, pools_.locations.Bytes(fileRecords_[r]));
        return record;
    }
    RecordFile& file = game_.GameState().world.files[DataFile::kWorkingLocations];
    file.SeekRecord(r);
    file.ReadRecord({reinterpret_cast<std::uint8_t*>(&record), sizeof record});
    return record;
}

void SearchWorker::WritePlace(std::int16_t number, const LocationRecord& record) {
    const auto r = static_cast<std::size_t>(number - 1);
    game_.WriteRecord(DataFile::kWorkingLocations, r, BytesOf(record));
    fileRecords_[r] = kNoPart;
    const auto it = std::find_if(written_.begin(), written_.end(),
                                 [&](const auto& entry) { return entry.first == r; });
    if (it != written_.end())
        it->second = record;
    else
        written_.emplace_back(r, record);
}

void SearchWorker::StandAt(std::span<const std::uint32_t> row, std::int16_t place,
                           std::int16_t item, std::int16_t lyingAt) {
    World& world = game_.GameState().world;
    const std::int16_t here = world.hero.location.Get();
    if (place == here && item == 0) return;
    // The hero's place takes the location in memory back, as a walk away writes it.
    LocationRecord left = world.CurrentLocation;
    if (item != 0 && lyingAt == here) {
        RemoveItem(left.items, item);
        WritePlace(here, left);
    } else {
        game_.WriteRecord(DataFile::kWorkingLocations, static_cast<std::size_t>(here - 1),
                          BytesOf(left));
        fileRecords_[static_cast<std::size_t>(here - 1)] = row[shape_.SlotOf(here)];
    }
    if (item != 0 && lyingAt != here) {
        LocationRecord from = ReadPlace(lyingAt);
        RemoveItem(from.items, item);
        WritePlace(lyingAt, from);
    }
    if (place != here)
        world.CurrentLocation = ReadPlace(place);
    else
        world.CurrentLocation = left;
    if (item != 0) {
        AddItem(world.CurrentLocation.items, item);
        if (!orderMatters_) SortItems(world.CurrentLocation.items);
    }
    world.hero.location = place;
}

// A record past the file's end is no slot of a row, and a record that never
// changes holds what the new game read whatever the row: it is no slot the
// command depends on.
std::span<const std::size_t> SearchWorker::ReadSlots(std::size_t first) {
    readSlots_.clear();
    if (first != kNoSlot) readSlots_.push_back(first);
    for (const std::uint64_t record : game_.LocationRecordsRead()) {
        if (record >= records_) {
            readSlots_.push_back(kNoPart);
            continue;
        }
        const std::size_t slot = shape_.slotOf[static_cast<std::size_t>(record)];
        if (slot != kNoSlot) readSlots_.push_back(slot);
    }
    if (game_.ReadCreatures()) readSlots_.push_back(kCreaturesPart);
    return readSlots_;
}

// A step the cache gave must be the step the game gives: the same end and
// last message, and the same bytes in every part of its row.
void SearchWorker::VerifyCached(const Step& cached, const Step& run) const {
    const auto bytes = [&](const Step& step, std::size_t slot) -> std::span<const std::uint8_t> {
        // The hero's record is the location in memory, pooled or not yet.
        if (slot == step.overlay) slot = kCurrentPart;
        if (step.row[slot] != kNoPart) return pools_.Of(slot).Bytes(step.row[slot]);
        for (const NewPart& part : step.newParts)
            if (part.slot == slot) return part.bytes;
        return {};
    };
    bool same = cached.outcome.end == run.outcome.end &&
                cached.outcome.lastMessage == run.outcome.lastMessage &&
                cached.row.size() == run.row.size() && cached.overlay == run.overlay;
    for (std::size_t slot = 0; same && slot < run.row.size(); ++slot)
        same = SameBytes(bytes(cached, slot), bytes(run, slot));
    if (!same)
        throw std::logic_error("solver: the cached result of \"" + run.line +
                               "\" is not what the command does");
}

Step SearchWorker::First() {
    Step step;
    Capture({}, step);
    ForgetFiles();
    return step;
}

std::vector<Step> SearchWorker::ExpandInZone(std::span<const std::uint32_t> row) {
    Restore(row);
    World& world = game_.GameState().world;
    const std::int16_t start = world.hero.location.Get();
    const std::vector<std::int16_t> zone = zones_.ZoneOf(start);
    // Where the hero stands, and which free item of the zone lies there
    // with him (brought from where it lies).
    struct Member {
        std::int16_t place, item, lyingAt;
    };
    std::vector<Member> members;
    for (const std::int16_t place : zone) members.push_back({place, 0, 0});
    for (const std::int16_t at : zone) {
        LocationRecord record;
        if (at == start)
            record = world.CurrentLocation;
        else
            SetFrom(record, pools_.locations.Bytes(row[shape_.SlotOf(at)]));
        for (const Int16LE& item : record.items) {
            if (item.Get() == 0) break;
            if (!zones_.FreeItem(item.Get())) continue;
            for (const std::int16_t place : zone)
                if (place != at) members.push_back({place, item.Get(), at});
        }
    }
    std::vector<Step> steps, more;
    bool restored = true;
    for (const auto& [place, item, lyingAt] : members) {
        if (!restored) Restore(row);
        StandAt(row, place, item, lyingAt);
        const LocationRecord here = world.CurrentLocation;
        const HeroRecord hero = world.hero;
        std::vector<std::string> way;
        const std::string name =
            item == 0 ? std::string() : LowerCaseAscii(ItemName(world.items, item).View());
        const auto walk = [&](std::int16_t from, std::int16_t to) {
            for (std::string& move : zones_.Walk(from, to)) way.push_back(std::move(move));
        };
        if (item != 0) {
            walk(start, lyingAt);
            way.push_back("seb " + name);
            walk(lyingAt, place);
            way.push_back("pol " + name);
        } else {
            walk(start, place);
        }
        const std::vector<std::string> commands =
            item == 0 ? CommandsAt(game_.GameState(), !orderMatters_)
                      : std::vector<std::string>{"pro " + name};
        // The cache knows the game of a member where the hero only stands
        // elsewhere: the row with him at `place` and the location in memory
        // read from the place's record (a brought item changes a record the
        // cache does not follow, so those are always run).
        const bool cacheable = cache_ != nullptr && item == 0;
        const std::uint32_t member = place == start ? 0 : static_cast<std::uint32_t>(place);
        const std::size_t placeSlot = place == start ? kNoSlot : shape_.SlotOf(place);
        probes_.clear();
        if (cacheable)
            for (const std::string& command : commands)
                probes_.push_back(cache_->Look(row, command, member));
        // Whether the game stands at the member as StandAt put it.
        bool standing = true;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            Step& step = steps.emplace_back();
            step.line = commands[i];
            step.before = way;
            step.where = place;
            Step cached;
            if (cacheable && cache_->Replay(probes_[i], row, step)) {
                if (!verify_) continue;
                cached = std::move(step);
                step = Step{};
                step.line = cached.line;
                step.before = way;
                step.where = place;
            }
            if (!standing) {
                Restore(row);
                StandAt(row, place, item, lyingAt);
            }
            standing = false;
            step.outcome = game_.Run(step.line);
            const bool transformed = game_.TransformedLocations();
            if (transformed && !orderMatters_) step.fired = Fired(step.line, here, hero, row);
            if (transformed || step.outcome.end == CommandEnd::kError) ForgetFiles();
            if (step.outcome.end == CommandEnd::kGoesOn) {
                Capture(row, step);
            } else if (step.outcome.end == CommandEnd::kDeath) {
                DeathRow(row, step);
            }
            const bool towardsDeath =
                step.outcome.end == CommandEnd::kGoesOn &&
                slicing_.CountedTowardsDeath(pools_.stages.Bytes(row[pools_.playedStagesSlot]),
                                             StagesOf(world.items));
            // Never learnt: each such command is run, and tried on to the death.
            if (cacheable && !transformed && !towardsDeath)
                step.cacheNote = cache_->Note(row, step, ReadSlots(placeSlot), member);
            if (towardsDeath) TryOnToDeath(row, step, more);
            if (!cached.line.empty()) VerifyCached(cached, step);
        }
        restored = false;
    }
    for (Step& step : more) steps.push_back(std::move(step));
    return steps;
}

std::vector<Step> SearchWorker::Expand(std::span<const std::uint32_t> row) {
    if (zones_.Any()) return ExpandInZone(row);
    Restore(row);
    const std::vector<std::string> commands = CommandsAt(game_.GameState(), !orderMatters_);
    std::vector<Step> steps(commands.size()), more;
    probes_.clear();
    if (cache_ != nullptr)
        for (const std::string& command : commands) probes_.push_back(cache_->Look(row, command));
    bool restored = true;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        Step& step = steps[i];
        step.line = commands[i];
        // A step the cache knows is not run (the game stays as it is), but
        // for a check of the cache against the game.
        Step cached;
        if (cache_ != nullptr && cache_->Replay(probes_[i], row, step)) {
            if (!verify_) continue;
            cached = std::move(step);
            step = Step{};
            step.line = cached.line;
        }
        if (!restored) Restore(row);
        step.outcome = game_.Run(step.line);
        const bool transformed = game_.TransformedLocations();
        if (transformed && !orderMatters_) {
            LocationRecord here;
            SetFrom(here, pools_.locations.Bytes(row[kCurrentPart]));
            HeroRecord hero;
            SetFrom(hero, pools_.heroes.Bytes(row[kHeroPart]));
            step.fired = Fired(step.line, here, hero, row);
        }
        if (step.outcome.end == CommandEnd::kGoesOn) {
            Capture(row, step);
            // A command that changed nothing leaves the game as the position has it.
            restored = step.newParts.empty() &&
                       std::equal(step.row.begin(), step.row.end(), row.begin(), row.end());
        } else {
            restored = false;
            if (transformed || step.outcome.end == CommandEnd::kError) ForgetFiles();
        }
        if (step.outcome.end == CommandEnd::kDeath) DeathRow(row, step);
        const bool towardsDeath =
            step.outcome.end == CommandEnd::kGoesOn &&
            slicing_.CountedTowardsDeath(pools_.stages.Bytes(row[pools_.playedStagesSlot]),
                                         StagesOf(game_.GameState().world.items));
        // Never learnt: each such command is run, and tried on to the death.
        if (cache_ != nullptr && !transformed && !towardsDeath)
            step.cacheNote = cache_->Note(row, step, ReadSlots());
        if (towardsDeath) {
            TryOnToDeath(row, step, more);
            restored = false;
        }
        if (!cached.line.empty()) VerifyCached(cached, step);
    }
    for (Step& step : more) steps.push_back(std::move(step));
    return steps;
}

void SearchWorker::DeathRow(std::span<const std::uint32_t> row, Step& step) {
    // Where the hero died, and as what, for what the search saw.
    const World& world = game_.GameState().world;
    step.row.assign(row.begin(), row.end());
    step.row[kHeroPart] = kNoPart;
    step.row[kCurrentPart] = kNoPart;
    step.newParts.push_back({kHeroPart, {BytesOf(world.hero).begin(), BytesOf(world.hero).end()}});
    const auto place = BytesOf(world.CurrentLocation);
    step.newParts.push_back({kCurrentPart, {place.begin(), place.end()}});
}

void SearchWorker::TryOnToDeath(std::span<const std::uint32_t> row, Step& step,
                                std::vector<Step>& more) {
    Step death;
    death.line = step.line;
    death.before = step.before;
    death.where = step.where;
    death.before.push_back(step.line);
    for (int tries = 0; tries < kStagedUseGroup + kStagedExamineGroup; ++tries) {
        death.outcome = game_.Run(step.line);
        if (game_.TransformedLocations() || death.outcome.end == CommandEnd::kError) ForgetFiles();
        if (death.outcome.end != CommandEnd::kGoesOn) break;
        death.before.push_back(step.line);
    }
    if (death.outcome.end == CommandEnd::kGoesOn || death.outcome.end == CommandEnd::kEnding)
        return;
    if (death.outcome.end == CommandEnd::kDeath) DeathRow(row, death);
    more.push_back(std::move(death));
}

}  // namespace vartomel

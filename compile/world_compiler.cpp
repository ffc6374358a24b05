#include "compile/world_compiler.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "source/format_sections.hpp"
#include "source/nearest_word.hpp"
#include "source/stop_signals.hpp"
#include "source/world_schema.hpp"
#include "world/name_string.hpp"

namespace vartomel {

namespace {

// The numbers a location or an item may have, as the schema gives them.
constexpr int kHighestLocation = static_cast<int>(KeyOf(kLocationSchema, "number").highest);
constexpr int kHighestItem = static_cast<int>(KeyOf(kItemSchema, "number").highest);

// How many entries each list of the records takes (world_schema.hpp).
constexpr std::size_t kMaxLocationItems = CapacityOf(kLocationSchema, "items");
constexpr std::size_t kMaxUsableItems = CapacityOf(kLocationSchema, "usable");
constexpr std::size_t kMaxExamineReveals = CapacityOf(kLocationSchema, "examine_reveals");
constexpr std::size_t kMaxUseReveals = CapacityOf(kLocationSchema, "use_reveals");
constexpr std::size_t kMaxVerbs = CapacityOf(kLocationSchema, "verbs");
constexpr std::size_t kMaxDangers = CapacityOf(kLocationSchema, "dangers");
constexpr std::size_t kMaxCreatureNames = CapacityOf(kLocationSchema, "creatures");
constexpr std::size_t kMaxBarriers = CapacityOf(kLocationSchema, "barriers");
constexpr std::size_t kMaxCarried = CapacityOf(kHeroSchema, "carries");
constexpr std::size_t kStagedExamineTexts = CapacityOf(kItemSchema, "staged_examine");
constexpr std::size_t kStagedUseTexts = CapacityOf(kItemSchema, "staged_use");

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

void SetName(NameString& name, const std::string& bytes) {
    name.Set(bytes);
}

class Compiler {
  public:
    Compiler(const SourceWorld& source, MessageLog& log, bool notePlaces)
        : source_(source), log_(log), notePlaces_(notePlaces) {}

    CompiledWorld Run();

  private:
    void Error(SourcePlace at, std::string text, std::string_view section) {
        log_.Error(source_.worldFile, at, std::move(text), section);
    }
    void Note(DataFile file, std::size_t record, std::string field, SourcePlace at) {
        if (notePlaces_) out_.locator.Note(file, record, std::move(field), at);
    }

    void NumberLocations();
    void NumberItems();
    int LocationOf(const SourceRef& ref, bool exit = false);
    ItemNumber ItemOf(const SourceRef& ref);
    // Checks a list against its capacity: the first entry over it is the error.
    template <typename Entry>
    bool Fits(const std::vector<Entry>& list, std::size_t capacity, const std::string& what,
              SourcePlace listAt, std::string_view section = format_section::kLocations);
    void CompileLocation(const SourceLocation& location, TextNumbering& deaths,
                         TextNumbering& refusals);
    void CompileItems();
    void CompileCreatures();
    void CompileHero();
    void ApplyRaw();

    const SourceWorld& source_;
    MessageLog& log_;
    bool notePlaces_;
    CompiledWorld out_;
    std::unordered_map<std::string, int> locationNumbers_;
    std::unordered_map<std::string, int> itemNumbers_;
    std::unordered_map<std::string, std::size_t> creatureIndex_;
    std::vector<int> numberOfLocation_;  // by source index
    std::vector<int> numberOfItem_;
    // Creature records in file order, as source indices.
    std::vector<std::size_t> creatureOrder_;
    std::vector<int> creatureLocation_;  // by source index
};

template <typename Entry>
SourcePlace PlaceOfEntry(const Entry& entry) {
    if constexpr (std::is_same_v<Entry, SourceRef>)
        return entry.at;
    else if constexpr (std::is_same_v<Entry, SourceText>)
        return entry.at;
    else if constexpr (std::is_same_v<Entry, SourceVerb>)
        return entry.name.at;
    else if constexpr (std::is_same_v<Entry, SourceDanger>)
        return entry.needs.at;
    else if constexpr (std::is_same_v<Entry, SourceBarrier>)
        return entry.item.at;
    else
        return entry.item.at;
}

template <typename Entry>
bool Compiler::Fits(const std::vector<Entry>& list, std::size_t capacity, const std::string& what,
                    SourcePlace listAt, std::string_view section) {
    if (list.size() <= capacity) return true;
    const SourcePlace at = PlaceOfEntry(list[capacity]);
    Error(at.Known() ? at : listAt,
          what + " holds " + std::to_string(list.size()) + " entries; it has room for " +
              std::to_string(capacity),
          section);
    return false;
}

void Compiler::NumberLocations() {
    NumberAssignment numbers(kHighestLocation);
    std::unordered_map<int, const SourceLocation*> pinnedBy;
    for (const SourceLocation& location : source_.locations) {
        StopIfSignalled();
        if (!location.number) continue;
        if (!numbers.Reserve(*location.number)) {
            const SourceLocation* first = pinnedBy[*location.number];
            Error(location.numberAt,
                  "location number " + std::to_string(*location.number) +
                      " is taken already by location " + first->id,
                  format_section::kIds);
        }
        pinnedBy.emplace(*location.number, &location);
    }
    for (const SourceLocation& location : source_.locations) {
        StopIfSignalled();
        const int n = numbers.Next(location.number);
        if (n == 0)
            Error(location.at, "there is no location number left for location " + location.id,
                  format_section::kIds);
        numberOfLocation_.push_back(n);
        if (!location.id.empty()) locationNumbers_.emplace(location.id, n);
    }
}

void Compiler::NumberItems() {
    NumberAssignment numbers(kHighestItem);
    std::unordered_map<int, const SourceItem*> pinnedBy;
    for (const SourceItem& item : source_.items) {
        StopIfSignalled();
        if (!item.number) continue;
        if (!numbers.Reserve(*item.number)) {
            Error(item.numberAt,
                  "item number " + std::to_string(*item.number) + " is taken already by item " +
                      pinnedBy[*item.number]->id,
                  format_section::kIds);
        }
        pinnedBy.emplace(*item.number, &item);
    }
    for (const SourceItem& item : source_.items) {
        StopIfSignalled();
        const int n = numbers.Next(item.number);
        if (n == 0)
            Error(item.at,
                  "item " + item.id + " finds no free item number: a world has at most " +
                      std::to_string(kHighestItem) + " items",
                  format_section::kIds);
        numberOfItem_.push_back(n);
        itemNumbers_.emplace(item.id, n);
    }
}

// "; did you mean \"lamp\"?" for the id nearest to a misspelt one. Only
// for the errors the log keeps: a file of many unknown ids stays quick.
template <typename Numbers>
std::string Nearest(const std::string& id, const Numbers& numbers, const MessageLog& log,
                    std::vector<std::string> more = {}) {
    if (log.ErrorCount() >= MessageLog::kMaxErrors) return {};
    for (const auto& [known, number] : numbers) more.push_back(known);
    std::sort(more.begin(), more.end());
    return DidYouMean(id, more);
}

// ": it stands under the second items key (11:1), which is not read" for
// an unknown id that the reader passed over with the key it stands under.
std::string Unread(const std::string& id, const std::vector<SourceRef>& unread, const char* key,
                   const MessageLog& log) {
    if (log.ErrorCount() >= MessageLog::kMaxErrors) return {};
    for (const SourceRef& passed : unread)
        if (passed.id == id)
            return std::string(": it stands under the second ") + key + " key (" +
                   std::to_string(passed.at.line) + ":" + std::to_string(passed.at.column) +
                   "), which is not read";
    return {};
}

int Compiler::LocationOf(const SourceRef& ref, bool exit) {
    const auto it = locationNumbers_.find(ref.id);
    if (it == locationNumbers_.end()) {
        if (ref.id.empty()) return 0;
        const std::string unread = Unread(ref.id, source_.unreadLocations, "locations", log_);
        Error(ref.at,
              "unknown location " + Quoted(ref.id) +
                  (!unread.empty() ? unread
                                   : Nearest(ref.id, locationNumbers_, log_,
                                             exit ? std::vector<std::string>{"out"}
                                                  : std::vector<std::string>{}) +
                                         (exit ? " (an exit leads to a location of locations, "
                                                 "or out of the world with out)"
                                               : "")),
              format_section::kIds);
        return 0;
    }
    return it->second;
}

ItemNumber Compiler::ItemOf(const SourceRef& ref) {
    const auto it = itemNumbers_.find(ref.id);
    if (it == itemNumbers_.end()) {
        if (ref.id.empty()) return 0;
        const std::string unread = Unread(ref.id, source_.unreadItems, "items", log_);
        Error(ref.at,
              "unknown item " + Quoted(ref.id) +
                  (!unread.empty() ? unread : Nearest(ref.id, itemNumbers_, log_)),
              format_section::kIds);
        return 0;
    }
    return static_cast<ItemNumber>(it->second);
}

void Compiler::CompileLocation(const SourceLocation& source, TextNumbering& deaths,
                               TextNumbering& refusals) {
    const int n = locationNumbers_.count(source.id) ? locationNumbers_[source.id] : 0;
    if (n == 0) return;
    const std::size_t record = static_cast<std::size_t>(n) - 1;
    const DataFile file = DataFile::kBaseLocations;
    LocationRecord& l = out_.files.locations[record];
    const std::string of = "location " + source.id;
    Note(file, record, "", source.at);
    if (source.isTemplate) out_.templates[record] = true;

    for (std::size_t d = 0; d < 4; ++d) {
        const SourceExit& exit = source.exits[d];
        Note(file, record, "exits." + std::string(kDirectionWords[d]), exit.target.at);
        if (exit.kind == SourceExit::Kind::kOut) l.exits[d] = std::int16_t{-1};
        if (exit.kind == SourceExit::Kind::kLocation)
            l.exits[d] = static_cast<std::int16_t>(LocationOf(exit.target, true));
    }
    SetText(l.description, kDescriptionSize, source.description.bytes);
    Note(file, record, "description", source.description.at);

    const auto items = [&](const std::vector<SourceRef>& refs, Int16LE* slots, std::size_t capacity,
                           const std::string& what, const char* field) {
        if (!Fits(refs, capacity, what + " of " + of, source.at)) return;
        for (std::size_t k = 0; k < refs.size(); ++k) {
            slots[k] = ItemOf(refs[k]);
            Note(file, record, std::string(field) + "[" + std::to_string(k + 1) + "]", refs[k].at);
        }
    };
    items(source.items, l.items, kMaxLocationItems, "the items", "items");
    items(source.usable, l.usableItems, kMaxUsableItems, "the usable items", "usableItems");

    if (Fits(source.examineReveals, kMaxExamineReveals, "examine_reveals of " + of, source.at))
        for (std::size_t k = 0; k < source.examineReveals.size(); ++k) {
            const SourceReveal& r = source.examineReveals[k];
            l.examineReveals[k] = {ItemOf(r.item), ItemOf(r.revealed), r.countdown};
        }
    if (Fits(source.useReveals, kMaxUseReveals, "use_reveals of " + of, source.at))
        for (std::size_t k = 0; k < source.useReveals.size(); ++k) {
            const SourceReveal& r = source.useReveals[k];
            l.useReveals[k] = {ItemOf(r.item), ItemOf(r.revealed)};
        }
    const auto triggers = [&](const std::vector<SourceTrigger>& list, TriggerEntry* slots,
                              const SchemaKey<SourceLocation>& row) {
        const std::string field(row.member);
        if (!Fits(list, row.capacity, field + " of " + of, source.at)) return;
        for (std::size_t k = 0; k < list.size(); ++k) {
            const std::string at = field + "[" + std::to_string(k + 1) + "]";
            slots[k].item = ItemOf(list[k].item);
            slots[k].target = static_cast<std::int16_t>(LocationOf(list[k].target));
            slots[k].templateLocation =
                static_cast<std::int16_t>(LocationOf(list[k].templateLocation));
            Note(file, record, at, list[k].item.at);
            Note(file, record, at + ".target", list[k].target.at);
            Note(file, record, at + ".template", list[k].templateLocation.at);
        }
    };
    triggers(source.takeTriggers, l.takeTriggers, KeyOf(kLocationSchema, "take_triggers"));
    triggers(source.examineTriggers, l.examineTriggers, KeyOf(kLocationSchema, "examine_triggers"));
    triggers(source.useTriggers, l.useTriggers, KeyOf(kLocationSchema, "use_triggers"));

    if (Fits(source.verbs, kMaxVerbs, "the verbs of " + of, source.at))
        for (std::size_t k = 0; k < source.verbs.size(); ++k) {
            SetName(l.localVerbs[k], source.verbs[k].name.bytes);
            if (source.verbs[k].item) l.localVerbItems[k] = ItemOf(*source.verbs[k].item);
            Note(file, record, "verbs[" + std::to_string(k + 1) + "]", source.verbs[k].name.at);
        }

    if (Fits(source.dangers, kMaxDangers, "the dangers of " + of, source.at))
        for (std::size_t k = 0; k < source.dangers.size(); ++k) {
            const SourceDanger& danger = source.dangers[k];
            int text = 0;
            if (danger.record) {
                text = *danger.record;
                if (!deaths.Place(text, danger.death.bytes))
                    Error(danger.recordAt,
                          "death text " + std::to_string(text) + " holds another text already",
                          format_section::kLocations);
            } else {
                text = deaths.Assign(danger.death.bytes);
            }
            l.dangers[k] = {ItemOf(danger.needs), static_cast<std::int16_t>(text)};
            Note(file, record, "dangers[" + std::to_string(k + 1) + "]", danger.needs.at);
            Note(file, record, "dangers[" + std::to_string(k + 1) + "].death", danger.death.at);
        }

    if (Fits(source.barriers, kMaxBarriers, "the barriers of " + of, source.at))
        for (std::size_t k = 0; k < source.barriers.size(); ++k) {
            const SourceBarrier& barrier = source.barriers[k];
            int text = 0;
            if (barrier.record) {
                text = *barrier.record;
                if (!refusals.Place(text, barrier.refusal.bytes))
                    Error(barrier.recordAt,
                          "refusal text " + std::to_string(text) + " holds another text already",
                          format_section::kLocations);
            } else {
                text = refusals.Assign(barrier.refusal.bytes);
            }
            l.barriers[k] = {ItemOf(barrier.item), static_cast<std::int16_t>(text)};
            Note(file, record, "barriers[" + std::to_string(k + 1) + "]", barrier.item.at);
            Note(file, record, "barriers[" + std::to_string(k + 1) + "].refusal",
                 barrier.refusal.at);
        }

    // The creature names: those the location lists, or those lying here.
    std::vector<std::pair<std::size_t, SourcePlace>> named;
    if (source.creatures) {
        for (const SourceRef& ref : *source.creatures) {
            const auto it = creatureIndex_.find(ref.id);
            if (it == creatureIndex_.end()) {
                const std::string unread =
                    Unread(ref.id, source_.unreadCreatures, "creatures", log_);
                Error(ref.at,
                      "unknown creature " + Quoted(ref.id) +
                          (!unread.empty() ? unread : Nearest(ref.id, creatureIndex_, log_)),
                      format_section::kIds);
                continue;
            }
            named.emplace_back(it->second, ref.at);
        }
    } else {
        for (const std::size_t c : creatureOrder_)
            if (creatureLocation_[c] == n) named.emplace_back(c, source_.creatures[c].at);
    }
    if (named.size() > kMaxCreatureNames) {
        Error(source.creatures ? named[kMaxCreatureNames].second : source.at,
              of + " names " + std::to_string(named.size()) + " creatures; it has room for " +
                  std::to_string(kMaxCreatureNames),
              format_section::kLocations);
        return;
    }
    for (std::size_t k = 0; k < named.size(); ++k) {
        SetName(l.creatureNames[k], source_.creatures[named[k].first].name.bytes);
        Note(file, record, "creatureNames[" + std::to_string(k + 1) + "]", named[k].second);
    }
}

void Compiler::CompileItems() {
    int highest = 0;
    for (const int n : numberOfItem_) highest = std::max(highest, n);
    const auto count = static_cast<std::size_t>(highest);
    WorldFiles& w = out_.files;
    w.examineTexts.assign(count, TextBlock{});
    w.takeTexts.assign(count, TextBlock{});
    w.specialUseTexts.assign(count, TextBlock{});
    w.stagedExamineTexts.assign(count * kStagedExamineTexts, TextBlock{});
    w.stagedUseTexts.assign(count * kStagedUseTexts, TextBlock{});
    w.itemDeathTexts.assign(count, DeathTexts{});
    out_.itemIds.assign(count, std::string());

    for (std::size_t s = 0; s < source_.items.size(); ++s) {
        StopIfSignalled();
        const SourceItem& item = source_.items[s];
        const int n = numberOfItem_[s];
        if (n == 0) continue;
        const auto i = static_cast<std::size_t>(n) - 1;
        out_.itemIds[i] = item.id;
        Note(DataFile::kBaseItems, i, "", item.at);
        ItemTable& t = w.items;
        t.names[i].Set(item.name.bytes);
        t.takeable[i] = item.takeable ? 1 : 0;
        t.consumedOnUse[i] = item.consumedOnUse ? 1 : 0;
        t.consumedOnExamine[i] = item.consumedOnExamine ? 1 : 0;
        t.unlisted[i] = item.unlisted ? 1 : 0;
        t.takeKills[i] = static_cast<std::int16_t>(item.kills[0] ? 1 : 0);
        t.useKills[i] = static_cast<std::int16_t>(item.kills[1] ? 1 : 0);
        t.examineKills[i] = static_cast<std::int16_t>(item.kills[2] ? 1 : 0);
        w.examineTexts[i] = MakeTextBlock(item.examine.bytes);
        w.takeTexts[i] = MakeTextBlock(item.take.bytes);
        w.specialUseTexts[i] = MakeTextBlock(item.specialUse.bytes);
        w.itemDeathTexts[i].take = MakeTextBlock(item.death[0].bytes);
        w.itemDeathTexts[i].use = MakeTextBlock(item.death[1].bytes);
        w.itemDeathTexts[i].examine = MakeTextBlock(item.death[2].bytes);
        // Where each text is written, for the checker's messages about it.
        for (auto [field, text] :
             {std::pair{"take", &item.take}, std::pair{"examine", &item.examine},
              std::pair{"special_use", &item.specialUse}, std::pair{"death.take", &item.death[0]},
              std::pair{"death.use", &item.death[1]}, std::pair{"death.examine", &item.death[2]}})
            Note(DataFile::kBaseItems, i, field, text->at);
        Note(DataFile::kBaseItems, i, "staged_examine", item.stagedExamineAt);
        Note(DataFile::kBaseItems, i, "staged_use", item.stagedUseAt);
        // The player sees the staged texts from the group's last used record
        // down to its first, which then stays.
        const auto staged = [&](const std::vector<SourceText>& texts, std::size_t group,
                                std::vector<TextBlock>& file, std::uint8_t& stage, SourcePlace at,
                                const char* what) {
            if (texts.size() > group) {
                const SourcePlace extra = texts[group].at;
                Error(extra.Known() ? extra : at,
                      std::string(what) + " of item " + item.id + " holds " +
                          std::to_string(texts.size()) + " texts; it has room for " +
                          std::to_string(group),
                      format_section::kItems);
                return;
            }
            for (std::size_t k = 0; k < texts.size(); ++k)
                file[i * group + (texts.size() - 1 - k)] = MakeTextBlock(texts[k].bytes);
            stage = static_cast<std::uint8_t>(texts.size());
        };
        staged(item.stagedExamine, kStagedExamineTexts, w.stagedExamineTexts, t.examineStage[i],
               item.stagedExamineAt, "staged_examine");
        staged(item.stagedUse, kStagedUseTexts, w.stagedUseTexts, t.useStage[i], item.stagedUseAt,
               "staged_use");
    }
}

void Compiler::CompileCreatures() {
    for (std::size_t c = 0; c < source_.creatures.size(); ++c) {
        const SourceCreature& creature = source_.creatures[c];
        creatureIndex_.emplace(creature.id, c);
        creatureLocation_.push_back(creature.location ? LocationOf(*creature.location) : 0);
    }
    // The creatures of one location next to each other, the locations in the
    // order their first creature comes in the source.
    std::vector<int> groups;
    for (const int location : creatureLocation_)
        if (std::find(groups.begin(), groups.end(), location) == groups.end())
            groups.push_back(location);
    for (const int group : groups)
        for (std::size_t c = 0; c < source_.creatures.size(); ++c)
            if (creatureLocation_[c] == group) creatureOrder_.push_back(c);

    for (std::size_t record = 0; record < creatureOrder_.size(); ++record) {
        const std::size_t c = creatureOrder_[record];
        const SourceCreature& source = source_.creatures[c];
        CreatureRecord creature{};
        SetText(creature.text, sizeof creature.text, source.text.bytes);
        creature.nameLength = static_cast<std::uint8_t>(source.name.bytes.size());
        std::memcpy(creature.nameCharacters, source.name.bytes.data(), source.name.bytes.size());
        creature.location = static_cast<std::int16_t>(creatureLocation_[c]);
        out_.files.creatures.push_back(creature);
        out_.creatureIds.push_back(source.id);
        Note(DataFile::kBaseCreatures, record, "", source.at);
        Note(DataFile::kBaseCreatures, record, "text", source.text.at);
        if (source.location)
            Note(DataFile::kBaseCreatures, record, "location", source.location->at);
    }
}

void Compiler::CompileHero() {
    HeroRecord& hero = out_.files.hero;
    hero = HeroRecord{};
    if (source_.start) {
        hero.location = static_cast<std::int16_t>(LocationOf(*source_.start));
        Note(DataFile::kBaseHero, 0, "location", source_.start->at);
    } else if (!numberOfLocation_.empty()) {
        hero.location = static_cast<std::int16_t>(numberOfLocation_.front());
    }
    if (!Fits(source_.carried, kMaxCarried, "the hero's carried items", source_.carriedAt,
              format_section::kHero))
        return;
    for (std::size_t k = 0; k < source_.carried.size(); ++k) {
        hero.carried[k] = ItemOf(source_.carried[k]);
        Note(DataFile::kBaseHero, 0, "carried[" + std::to_string(k + 1) + "]",
             source_.carried[k].at);
    }
}

void Compiler::ApplyRaw() {
    WorldFiles& w = out_.files;
    for (const RawRecordCount& count : source_.rawCounts)
        if (!ResizeWorldFile(w, count.file, count.records))
            Error(count.at, std::string(NameOf(count.file)) + " holds exactly one record",
                  format_section::kRaw);
    for (const RawBytes& raw : source_.rawBytes) {
        const std::span<std::uint8_t> bytes = MutableWorldFileBytes(w, raw.file);
        const std::size_t at = raw.record * RecordSizeOf(raw.file) + raw.offset;
        if (at > bytes.size() || bytes.size() - at < raw.bytes.size()) {
            Error(raw.at,
                  "these raw bytes reach past the end of " + std::string(NameOf(raw.file)) + " (" +
                      std::to_string(RecordCountOf(w, raw.file)) + " records)",
                  format_section::kRaw);
            continue;
        }
        // A run whose hex was refused holds no bytes, and an empty file has no data.
        std::copy(raw.bytes.begin(), raw.bytes.end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(at));
        // What check finds wrong in these bytes is placed at the run that wrote them.
        const std::size_t recordSize = RecordSizeOf(raw.file);
        for (std::size_t r = at / recordSize;
             r * recordSize < at + raw.bytes.size() || r == at / recordSize; ++r)
            Note(raw.file, r, kRawField, raw.at);
    }
}

CompiledWorld Compiler::Run() {
    NumberLocations();
    NumberItems();
    if (source_.locations.empty())
        Error({1, 1}, "the world has no location; write at least one under locations",
              format_section::kLocations);

    int highest = 0;
    for (const int n : numberOfLocation_) highest = std::max(highest, n);
    WorldFiles& w = out_.files;
    w.locations.clear();
    if (highest > 0) w.Location(highest);
    out_.templates.assign(static_cast<std::size_t>(highest), false);
    out_.locationIds.assign(static_cast<std::size_t>(highest), std::string());
    for (std::size_t s = 0; s < source_.locations.size(); ++s)
        if (numberOfLocation_[s] > 0)
            out_.locationIds[static_cast<std::size_t>(numberOfLocation_[s]) - 1] =
                source_.locations[s].id;

    CompileCreatures();
    TextNumbering deaths, refusals;
    for (const SourceLocation& location : source_.locations) {
        StopIfSignalled();
        CompileLocation(location, deaths, refusals);
    }
    w.dangerTexts.clear();
    for (const std::string& text : deaths.Records()) w.dangerTexts.push_back(MakeTextBlock(text));
    w.refusalTexts.clear();
    for (const std::string& text : refusals.Records())
        w.refusalTexts.push_back(MakeTextBlock(text));

    CompileItems();
    CompileHero();
    w.Intro(source_.intro.bytes);
    w.Ending(source_.ending.bytes);
    Note(DataFile::kStoryTexts, 0, "intro", source_.intro.at);
    Note(DataFile::kStoryTexts, 0, "ending", source_.ending.at);
    ApplyRaw();

    out_.hasHelp = source_.help.present;
    out_.help = source_.help.bytes;
    out_.hasLogo = source_.logo.present;
    out_.logo = source_.logo.bytes;
    return std::move(out_);
}

}  // namespace

CompiledWorld CompileWorld(const SourceWorld& source, MessageLog& log, bool notePlaces) {
    return Compiler(source, log, notePlaces).Run();
}

void SourceLocator::Note(DataFile file, std::size_t record, std::string field, SourcePlace at) {
    if (at.Known()) places_[{file, record, std::move(field)}] = at;
}

SourcePlace SourceLocator::Find(DataFile file, std::size_t record, const std::string& field) const {
    if (const auto it = places_.find({file, record, field}); it != places_.end()) return it->second;
    // A field of an entry ("dangers[2].death") falls back to the entry, then the record.
    std::string shorter = field;
    while (!shorter.empty()) {
        const std::size_t cut = shorter.find_last_of(".[");
        shorter = cut == std::string::npos ? std::string() : shorter.substr(0, cut);
        if (const auto it = places_.find({file, record, shorter}); it != places_.end())
            return it->second;
    }
    // A field the source does not name was written by raw bytes.
    if (const auto it = places_.find({file, record, kRawField}); it != places_.end())
        return it->second;
    return {};
}

int TextNumbering::WouldAssign(const std::string& text) const {
    if (const auto it = numbers_.find(text); it != numbers_.end()) return it->second;
    std::size_t k = 0;
    while (k < used_.size() && used_[k]) ++k;
    return static_cast<int>(k) + 1;
}

int TextNumbering::Assign(const std::string& text) {
    const int n = WouldAssign(text);
    Place(n, text);
    return n;
}

bool TextNumbering::Place(int number, const std::string& text) {
    const auto k = static_cast<std::size_t>(number) - 1;
    if (records_.size() <= k) {
        records_.resize(k + 1);
        used_.resize(k + 1, false);
    }
    if (used_[k]) return records_[k] == text;
    used_[k] = true;
    records_[k] = text;
    numbers_.emplace(text, number);
    return true;
}

bool NumberAssignment::Reserve(int number) {
    const auto n = static_cast<std::size_t>(number);
    if (taken_[n]) return false;
    taken_[n] = true;
    return true;
}

int NumberAssignment::Next(std::optional<int> pin) {
    if (pin) {
        next_ = *pin + 1;
        return *pin;
    }
    auto n = static_cast<std::size_t>(next_);
    while (n < taken_.size() && taken_[n]) ++n;
    if (n >= taken_.size()) return 0;
    taken_[n] = true;
    next_ = static_cast<int>(n) + 1;
    return static_cast<int>(n);
}

}  // namespace vartomel

#include "compile/world_decompiler.hpp"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "compile/closing_lines.hpp"
#include "compile/world_compiler.hpp"
#include "compile/world_texts.hpp"
#include "source/source_reader.hpp"
#include "source/world_schema.hpp"

namespace vartomel {

namespace {

// The letter each upper-half byte of code page 852 folds to, '_' for the
// characters that are no letters.
constexpr std::string_view kFoldedUpperHalf =
    "cueaaucc"
    "leooizac"
    "elloolls"
    "souttl_c"
    "aiouaazz"
    "ee_zcs__"
    "_____aae"
    "s____zz_"
    "______aa"
    "________"
    "dddednii"
    "e____tu_"
    "osonnnss"
    "ruruyyt_"
    "________"
    "___urr__";
static_assert(kFoldedUpperHalf.size() == 128);

constexpr std::size_t kMaxIdFromName = 40;

// Merges differing bytes closer than this into one run of raw bytes.
constexpr std::size_t kRawRunGap = 8;

bool IsPrintable(std::uint8_t byte) {
    return byte >= 0x20 && byte != 0x7F;
}

// The text of a record, as the source can write it: up to its zero byte (or
// 1999 bytes), without the line feeds a source has no way to write.
SourceText TextOf(const std::uint8_t* bytes, std::size_t size) {
    SourceText text;
    const std::size_t limit = std::min(size, kTextBlockSize - 1);
    for (std::size_t i = 0; i < limit && bytes[i] != 0; ++i)
        if (bytes[i] != '\n') text.bytes += static_cast<char>(bytes[i]);
    return text;
}
SourceText TextOf(const TextBlock& block) {
    return TextOf(block.data(), block.size());
}

bool HasText(const TextBlock& block) {
    return block[0] != 0;
}

// A name the source can write: 30 printable characters at most.
std::string NameOf(const std::uint8_t* characters, std::size_t length) {
    if (length > NameString::kCapacity) return {};
    for (std::size_t i = 0; i < length; ++i)
        if (!IsPrintable(characters[i])) return {};
    return {reinterpret_cast<const char*>(characters), length};
}
std::string NameOf(const NameString& name) {
    return NameOf(name.characters, name.length);
}

template <typename Record>
const Record* RecordAt(const std::vector<Record>& file, std::size_t record) {
    return record < file.size() ? &file[record] : nullptr;
}

class Decompiler {
  public:
    Decompiler(const WorldFiles& w) : w_(w) {}
    SourceWorld Run();

  private:
    bool ValidItem(std::int16_t n) const {
        return n >= 1 && n <= kItemCount && itemExists_[static_cast<std::size_t>(n)];
    }
    bool ValidLocation(std::int16_t n) const {
        return n >= 1 && static_cast<std::size_t>(n) <= w_.locations.size() &&
               locationExists_[static_cast<std::size_t>(n)];
    }
    SourceRef ItemRef(std::int16_t n) const { return {itemIds_[static_cast<std::size_t>(n)], {}}; }
    SourceRef LocationRef(std::int16_t n) const { return {LocationId(n), {}}; }
    static std::string LocationId(int n) { return "location_" + std::to_string(n); }

    void FindWhatExists();
    void MakeItemIds();
    void MakeLocation(std::size_t record, SourceWorld& source, TextNumbering& deaths,
                      TextNumbering& refusals);
    void MakeItem(int n, SourceWorld& source);
    void MakeCreatures(SourceWorld& source);
    void AddRaw(const CompiledWorld& compiled, SourceWorld& source) const;

    const WorldFiles& w_;
    // By number (index 0 unused).
    std::vector<bool> itemExists_ = std::vector<bool>(kItemCount + 1, false);
    std::vector<bool> locationExists_;
    std::vector<bool> isTemplate_;
    std::vector<std::string> itemIds_ = std::vector<std::string>(kItemCount + 1);
    std::vector<std::string> creatureIds_;
    // The creature records in the order the compiler will write them.
    std::vector<std::size_t> compiledCreatureOrder_;
    int lastLocationNumber_ = 0;
    int lastItemNumber_ = 0;
};

// An id for an entry of a kind: made from its name, else the kind and its number.
std::string MakeId(std::string_view name, const char* kind, std::size_t number,
                   std::unordered_set<std::string>& taken) {
    std::string base = IdFromName(name);
    if (base.empty()) {
        base = std::string(kind) + "_" + std::to_string(number);
    } else if ((base[0] >= '0' && base[0] <= '9') || base == "null") {
        base = std::string(kind) + "_" + base;
    }
    std::string id = base;
    for (int k = 2; taken.count(id); ++k) id = base + "_" + std::to_string(k);
    taken.insert(id);
    return id;
}

void Decompiler::FindWhatExists() {
    const std::size_t locations = w_.locations.size();
    locationExists_.assign(locations + 1, false);
    isTemplate_.assign(locations + 1, false);
    const auto markItem = [&](std::int16_t n) {
        if (n >= 1 && n <= kItemCount) itemExists_[static_cast<std::size_t>(n)] = true;
    };
    const auto markLocation = [&](std::int16_t n) {
        if (n >= 1 && static_cast<std::size_t>(n) <= locations)
            locationExists_[static_cast<std::size_t>(n)] = true;
    };
    // A location record is only a gap in the numbering when it holds nothing but its number.
    for (std::size_t r = 0; r < locations; ++r) {
        LocationRecord gap{};
        gap.number = static_cast<std::int16_t>(r + 1);
        if (std::memcmp(&gap, &w_.locations[r], sizeof gap) != 0) locationExists_[r + 1] = true;
    }
    for (const LocationRecord& l : w_.locations) {
        for (const Int16LE& exit : l.exits) markLocation(exit.Get());
        for (const auto* triggers : {&l.takeTriggers, &l.examineTriggers, &l.useTriggers})
            for (const TriggerEntry& t : *triggers) {
                if (IsEmptyEntry(t)) break;
                markLocation(t.target.Get());
                markLocation(t.templateLocation.Get());
                const std::int16_t templ = t.templateLocation.Get();
                if (templ >= 1 && static_cast<std::size_t>(templ) <= locations)
                    isTemplate_[static_cast<std::size_t>(templ)] = true;
            }
        for (const Int16LE& item : l.items) {
            if (item.Get() == 0) break;
            markItem(item.Get());
        }
        for (const Int16LE& item : l.usableItems) {
            if (item.Get() == 0) break;
            markItem(item.Get());
        }
    }
    markLocation(w_.hero.location.Get());
    for (const CreatureRecord& c : w_.creatures) markLocation(c.location.Get());
    // A source needs a location: a world whose every location record is a
    // gap names its first one, which builds the same record.
    if (locations > 0 &&
        std::find(locationExists_.begin(), locationExists_.end(), true) == locationExists_.end())
        locationExists_[1] = true;
    for (const Int16LE& item : w_.hero.carried) {
        if (item.Get() == 0) break;
        markItem(item.Get());
    }
    const ItemTable& t = w_.items;
    for (int n = 1; n <= kItemCount; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        bool used = t.names[i].length != 0 || t.takeable[i] != 0 || t.consumedOnUse[i] != 0 ||
                    t.consumedOnExamine[i] != 0 || t.unlisted[i] != 0 ||
                    t.takeKills[i].Get() != 0 || t.examineKills[i].Get() != 0 ||
                    t.useKills[i].Get() != 0 || t.examineStage[i] != 0 || t.useStage[i] != 0;
        for (const auto* file : {&w_.examineTexts, &w_.takeTexts, &w_.specialUseTexts})
            if (const TextBlock* block = RecordAt(*file, i)) used = used || HasText(*block);
        for (auto [file, group] :
             {std::pair{&w_.stagedUseTexts, CapacityOf(kItemSchema, "staged_use")},
              std::pair{&w_.stagedExamineTexts, CapacityOf(kItemSchema, "staged_examine")}})
            for (std::size_t k = 0; k < group; ++k)
                if (const TextBlock* block = RecordAt(*file, i * group + k))
                    used = used || HasText(*block);
        if (const DeathTexts* death = RecordAt(w_.itemDeathTexts, i))
            used = used || HasText(death->take) || HasText(death->use) || HasText(death->examine);
        if (used) itemExists_[static_cast<std::size_t>(n)] = true;
    }
}

void Decompiler::MakeItemIds() {
    std::unordered_set<std::string> taken;
    for (std::size_t n = 1; n <= kItemCount; ++n)
        if (itemExists_[n]) itemIds_[n] = MakeId(NameOf(w_.items.names[n - 1]), "item", n, taken);
}

void Decompiler::MakeLocation(std::size_t record, SourceWorld& source, TextNumbering& deaths,
                              TextNumbering& refusals) {
    const LocationRecord& l = w_.locations[record];
    const auto n = static_cast<int>(record + 1);
    SourceLocation location;
    location.id = LocationId(n);
    location.isTemplate = isTemplate_[record + 1];
    for (std::size_t d = 0; d < 4; ++d) {
        const std::int16_t exit = l.exits[d].Get();
        if (exit < 0) location.exits[d].kind = SourceExit::Kind::kOut;
        if (ValidLocation(exit))
            location.exits[d] = {SourceExit::Kind::kLocation, LocationRef(exit)};
    }
    location.description = TextOf(l.description, kDescriptionSize);

    const auto items = [&](const auto& slots, std::size_t capacity, std::vector<SourceRef>& out) {
        for (const Int16LE& slot : slots) {
            if (slot.Get() == 0 || out.size() == capacity) break;
            if (ValidItem(slot.Get())) out.push_back(ItemRef(slot.Get()));
        }
    };
    items(l.items, CapacityOf(kLocationSchema, "items"), location.items);
    items(l.usableItems, CapacityOf(kLocationSchema, "usable"), location.usable);
    for (const ExamineReveal& r : l.examineReveals) {
        if (IsEmptyEntry(r) ||
            location.examineReveals.size() == CapacityOf(kLocationSchema, "examine_reveals"))
            break;
        if (ValidItem(r.item.Get()) && ValidItem(r.revealedItem.Get()))
            location.examineReveals.push_back(
                {ItemRef(r.item.Get()), ItemRef(r.revealedItem.Get()), r.countdown.Get()});
    }
    for (const UseReveal& r : l.useReveals) {
        if (IsEmptyEntry(r) ||
            location.useReveals.size() == CapacityOf(kLocationSchema, "use_reveals"))
            break;
        if (ValidItem(r.item.Get()) && ValidItem(r.revealedItem.Get()))
            location.useReveals.push_back(
                {ItemRef(r.item.Get()), ItemRef(r.revealedItem.Get()), 0});
    }
    const auto triggers = [&](const auto& slots, std::vector<SourceTrigger>& out) {
        for (const TriggerEntry& t : slots) {
            if (IsEmptyEntry(t)) break;
            if (ValidItem(t.item.Get()) && ValidLocation(t.target.Get()) &&
                ValidLocation(t.templateLocation.Get()))
                out.push_back({ItemRef(t.item.Get()), LocationRef(t.target.Get()),
                               LocationRef(t.templateLocation.Get())});
        }
    };
    triggers(l.takeTriggers, location.takeTriggers);
    triggers(l.examineTriggers, location.examineTriggers);
    triggers(l.useTriggers, location.useTriggers);
    for (std::size_t k = 0; k < CapacityOf(kLocationSchema, "verbs"); ++k) {
        if (l.localVerbs[k].Empty()) break;
        const std::string name = NameOf(l.localVerbs[k]);
        if (name.empty()) continue;
        SourceVerb verb;
        verb.name.bytes = name;
        if (ValidItem(l.localVerbItems[k].Get())) verb.item = ItemRef(l.localVerbItems[k].Get());
        location.verbs.push_back(std::move(verb));
    }
    // Death and refusal texts: pinned only where the compiler would number them otherwise.
    for (const DangerEntry& d : l.dangers) {
        if (IsEmptyEntry(d) || location.dangers.size() == CapacityOf(kLocationSchema, "dangers"))
            break;
        const std::int16_t text = d.deathText.Get();
        if (!ValidItem(d.requiredItem.Get()) || text < 1 ||
            static_cast<std::size_t>(text) > w_.dangerTexts.size())
            continue;
        SourceDanger danger;
        danger.needs = ItemRef(d.requiredItem.Get());
        danger.death = TextOf(w_.dangerTexts[static_cast<std::size_t>(text) - 1]);
        if (deaths.WouldAssign(danger.death.bytes) == text) {
            deaths.Assign(danger.death.bytes);
        } else {
            deaths.Place(text, danger.death.bytes);
            danger.record = text;
        }
        location.dangers.push_back(std::move(danger));
    }
    for (const BarrierEntry& b : l.barriers) {
        if (IsEmptyEntry(b)) break;
        const std::int16_t text = b.refusalText.Get();
        if (!ValidItem(b.item.Get()) || text < 1 ||
            static_cast<std::size_t>(text) > w_.refusalTexts.size())
            continue;
        SourceBarrier barrier;
        barrier.item = ItemRef(b.item.Get());
        barrier.refusal = TextOf(w_.refusalTexts[static_cast<std::size_t>(text) - 1]);
        if (refusals.WouldAssign(barrier.refusal.bytes) == text) {
            refusals.Assign(barrier.refusal.bytes);
        } else {
            refusals.Place(text, barrier.refusal.bytes);
            barrier.record = text;
        }
        location.barriers.push_back(std::move(barrier));
    }

    // The creature names: left out when they are the creatures lying here.
    std::vector<std::string> names;
    for (const NameString& name : l.creatureNames) {
        if (name.Empty()) break;
        names.push_back(std::string(name.View()));
    }
    std::vector<std::string> lyingHere;
    for (const std::size_t c : compiledCreatureOrder_)
        if (w_.creatures[c].location.Get() == n)
            lyingHere.push_back(source.creatures[c].name.bytes);
    if (names != lyingHere) {
        std::vector<SourceRef> listed;
        std::vector<bool> used(w_.creatures.size(), false);
        for (const std::string& name : names) {
            std::optional<std::size_t> found;
            for (int pass = 0; pass < 2 && !found; ++pass)
                for (std::size_t c = 0; c < w_.creatures.size() && !found; ++c)
                    if (!used[c] && source.creatures[c].name.bytes == name &&
                        (pass == 1 || w_.creatures[c].location.Get() == n))
                        found = c;
            if (!found) continue;
            used[*found] = true;
            listed.push_back({creatureIds_[*found], {}});
        }
        location.creatures = std::move(listed);
    }

    // A number is pinned where the one before it leaves a gap.
    if (n != lastLocationNumber_ + 1) location.number = n;
    lastLocationNumber_ = n;
    source.locations.push_back(std::move(location));
}

void Decompiler::MakeItem(int n, SourceWorld& source) {
    const ItemTable& t = w_.items;
    const auto i = static_cast<std::size_t>(n - 1);
    SourceItem item;
    item.id = itemIds_[static_cast<std::size_t>(n)];
    if (n != lastItemNumber_ + 1) item.number = n;
    lastItemNumber_ = n;
    item.name.bytes = NameOf(t.names[i]);
    item.takeable = t.takeable[i] != 0;
    item.consumedOnUse = t.consumedOnUse[i] != 0;
    item.consumedOnExamine = t.consumedOnExamine[i] != 0;
    item.unlisted = t.unlisted[i] != 0;
    item.kills = {t.takeKills[i].Get() == 1, t.useKills[i].Get() == 1,
                  t.examineKills[i].Get() == 1};
    if (const TextBlock* b = RecordAt(w_.takeTexts, i)) item.take = TextOf(*b);
    if (const TextBlock* b = RecordAt(w_.examineTexts, i)) item.examine = TextOf(*b);
    if (const TextBlock* b = RecordAt(w_.specialUseTexts, i)) item.specialUse = TextOf(*b);
    if (const DeathTexts* d = RecordAt(w_.itemDeathTexts, i)) {
        item.death[0] = TextOf(d->take);
        item.death[1] = TextOf(d->use);
        item.death[2] = TextOf(d->examine);
    }
    // As many staged texts as the stage counter says, and enough to hold
    // every record of the group that has a text; shown from the last down.
    const auto staged = [&](const std::vector<TextBlock>& file, std::size_t group,
                            std::uint8_t stage) {
        std::size_t count = std::min<std::size_t>(stage, group);
        for (std::size_t k = 0; k < group; ++k)
            if (const TextBlock* b = RecordAt(file, i * group + k); b && HasText(*b))
                count = std::max(count, k + 1);
        std::vector<SourceText> texts;
        for (std::size_t k = count; k-- > 0;) {
            const TextBlock* b = RecordAt(file, i * group + k);
            texts.push_back(b ? TextOf(*b) : SourceText{});
        }
        return texts;
    };
    item.stagedExamine =
        staged(w_.stagedExamineTexts, CapacityOf(kItemSchema, "staged_examine"), t.examineStage[i]);
    item.stagedUse =
        staged(w_.stagedUseTexts, CapacityOf(kItemSchema, "staged_use"), t.useStage[i]);
    source.items.push_back(std::move(item));
}

void Decompiler::MakeCreatures(SourceWorld& source) {
    std::unordered_set<std::string> taken;
    std::vector<int> groupOf;
    for (std::size_t r = 0; r < w_.creatures.size(); ++r) {
        const CreatureRecord& record = w_.creatures[r];
        SourceCreature creature;
        creature.name.bytes = NameOf(record.nameCharacters, record.nameLength);
        creature.id = MakeId(creature.name.bytes, "creature", r, taken);
        creatureIds_.push_back(creature.id);
        const std::int16_t location = record.location.Get();
        if (ValidLocation(location)) creature.location = LocationRef(location);
        groupOf.push_back(ValidLocation(location) ? location : 0);
        creature.text = TextOf(record.text, sizeof record.text);
        source.creatures.push_back(std::move(creature));
    }
    // The order the compiler gives them: by location, the locations in the
    // order their first creature comes.
    std::vector<int> groups;
    for (const int group : groupOf)
        if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
    for (const int group : groups)
        for (std::size_t r = 0; r < groupOf.size(); ++r)
            if (groupOf[r] == group) compiledCreatureOrder_.push_back(r);
}

void Decompiler::AddRaw(const CompiledWorld& compiled, SourceWorld& source) const {
    for (const DataFile file : kWorldSet) {
        const std::span<const std::uint8_t> original = WorldFileBytes(w_, file);
        const std::span<const std::uint8_t> built = WorldFileBytes(compiled.files, file);
        const std::size_t size = RecordSizeOf(file);
        if (original.size() != built.size())
            source.rawCounts.push_back({file, original.size() / size, {}});
        const auto builtAt = [&](std::size_t at) {
            return at < built.size() ? built[at] : std::uint8_t{0};
        };
        std::size_t at = 0;
        while (at < original.size()) {
            if (original[at] == builtAt(at)) {
                ++at;
                continue;
            }
            // A run of differing bytes, taking in short stretches of equal ones.
            const std::size_t start = at;
            std::size_t end = at + 1;
            std::size_t equal = 0;
            for (std::size_t k = end; k < original.size() && equal <= kRawRunGap; ++k) {
                if (original[k] == builtAt(k)) {
                    ++equal;
                } else {
                    equal = 0;
                    end = k + 1;
                }
            }
            RawBytes raw{file, start / size, start % size, {}, {}};
            raw.bytes.assign(reinterpret_cast<const char*>(original.data()) + start, end - start);
            source.rawBytes.push_back(std::move(raw));
            at = end;
        }
    }
}

SourceWorld Decompiler::Run() {
    FindWhatExists();
    MakeItemIds();
    SourceWorld source;
    MakeCreatures(source);
    TextNumbering deaths, refusals;
    for (std::size_t r = 0; r < w_.locations.size(); ++r)
        if (locationExists_[r + 1]) MakeLocation(r, source, deaths, refusals);
    for (int n = 1; n <= kItemCount; ++n)
        if (itemExists_[static_cast<std::size_t>(n)]) MakeItem(n, source);
    if (ValidLocation(w_.hero.location.Get())) source.start = LocationRef(w_.hero.location.Get());
    for (const Int16LE& item : w_.hero.carried) {
        if (item.Get() == 0 || source.carried.size() == CapacityOf(kHeroSchema, "carries")) break;
        if (ValidItem(item.Get())) source.carried.push_back(ItemRef(item.Get()));
    }
    source.intro = TextOf(w_.storyTexts.intro);
    source.ending = TextOf(w_.storyTexts.ending);

    MessageLog log;
    const CompiledWorld compiled = CompileWorld(source, log);
    AddRaw(compiled, source);
    return source;
}

}  // namespace

std::string IdFromName(std::string_view name) {
    std::string id;
    for (const char c : name) {
        const auto byte = static_cast<std::uint8_t>(c);
        char folded = '_';
        if (byte >= 'A' && byte <= 'Z')
            folded = static_cast<char>(byte - 'A' + 'a');
        else if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9'))
            folded = c;
        else if (byte >= 0x80)
            folded = kFoldedUpperHalf[byte - 0x80];
        if (folded == '_' && (id.empty() || id.back() == '_')) continue;
        id += folded;
    }
    while (!id.empty() && id.back() == '_') id.pop_back();
    if (id.size() > kMaxIdFromName) id.resize(kMaxIdFromName);
    while (!id.empty() && id.back() == '_') id.pop_back();
    return id;
}

SourceWorld DecompileWorld(const WorldFiles& world, const std::optional<std::string>& help,
                           const std::optional<std::string>& logo,
                           const std::optional<std::string>& closing,
                           const std::optional<std::string>& texts) {
    SourceWorld source = Decompiler(world).Run();
    if (closing) source.closing = SourceText{ClosingTextOf(*closing), {}};
    if (texts) {
        EngineTextValues values;
        EngineTextLines lines;
        if (!ParseEngineTextsFile(*texts, values, lines)) SetEngineTexts(source, values);
    }
    for (auto [text, screen] : {std::pair{&help, &source.help}, std::pair{&logo, &source.logo}}) {
        if (!*text) continue;
        screen->present = true;
        screen->bytes = **text;
        screen->exactLineEnds = DecodeScreenText(**text).exactLineEnds;
    }
    return source;
}

}  // namespace vartomel

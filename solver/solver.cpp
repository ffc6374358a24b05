#include "solver/solver.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <iterator>
#include <map>
#include <memory>
#include <unordered_map>

#include "commands/item_lists.hpp"
#include "platform/cp852.hpp"
#include "screen/toolkit.hpp"
#include "solver/inert_items.hpp"
#include "solver/item_order.hpp"
#include "solver/peak_memory.hpp"
#include "solver/position_graph.hpp"
#include "solver/reach.hpp"
#include "solver/record_bytes.hpp"
#include "solver/relaxed_model.hpp"
#include "solver/search_worker.hpp"
#include "solver/stage_slicing.hpp"
#include "solver/worker_threads.hpp"
#include "solver/zones.hpp"

namespace vartomel {

namespace {

constexpr std::uint32_t kNone = kNoPart;
// Where an edge that ends the game leads.
constexpr std::uint32_t kEndingEdge = kNone;
constexpr std::uint32_t kFatalEdge = kNone - 1;
// The rows of a world of very many locations are wide: however many
// positions --max-states allows, their rows stay within this.
constexpr std::size_t kMostRowBytes = std::size_t{1} << 30;
// Positions each worker expands between two merges.
constexpr std::size_t kBatchPerWorker = 64;
// The command results the cache keeps at most (72 bytes each).
constexpr std::size_t kMostCachedCommands = std::size_t{1} << 18;

// What the relaxed game says of a position: asked when the position is
// expanded, on the worker's thread that expands it.
enum class Proof : std::uint8_t { kNotAsked, kOpen, kLost };

class Search {
  public:
    Search(const WorldFiles& world, const WorldNames& names, const SolveOptions& options)
        : world_(world),
          names_(names),
          options_(options),
          shape_(world, options.onlyChangingRecords),
          pools_(shape_.playedStagesSlot),
          table_(shape_.Width(), shape_.playedStagesSlot + 1),
          slicing_(world, StagesOf(world.items), options.killingStagesRideAlong),
          orderMatters_(!options.sortLists || ItemOrderMatters(world)),
          inert_(InertItems(world, options.inertItems && !orderMatters_)),
          anyInert_(std::find(std::begin(inert_), std::end(inert_), true) != inert_.end()),
          zones_(world, options.zones && !orderMatters_),
          cache_(shape_.playedStagesSlot, kMostCachedCommands),
          relaxed_(world, shape_),
          threads_(std::max<std::size_t>(options.jobs, 1)) {
        for (std::size_t j = 0; j < std::max<std::size_t>(options.jobs, 1); ++j)
            workers_.push_back(std::make_unique<SearchWorker>(
                world, names, shape_, zones_, pools_, orderMatters_, options.verifyStates,
                options.cacheCommands ? &cache_ : nullptr, options.killingStagesRideAlong));
    }

    SolveResult Run();

  private:
    // Pools the new parts of a step; its row is then whole.
    void Pool(Step& step);
    // The key of a whole row: the location records without their inert
    // items, and with zones the hero and the free items of his zone by the
    // zone; last the set of those items (0 without zones).
    void SyncKeyParts();
    std::vector<std::uint32_t> KeyOf(std::span<const std::uint32_t> row);
    // The same, for parts SyncKeyParts has seen, with the set of free items
    // numbered by `freeSet` (kNotFound: a set no key holds).
    template <class FreeSet>
    std::vector<std::uint32_t> KeyWith(std::span<const std::uint32_t> row, FreeSet freeSet) const;
    std::pair<std::uint32_t, bool> Insert(std::span<const std::uint32_t> row);
    // On a worker's thread, while the pools and the table only are read: the
    // parts of a step pooled already take their numbers, and the position it
    // leads to its number when the table holds it, so that the merge pools
    // and inserts only what is new.
    void LookUp(Step& step) const;
    // Whether the relaxed game proves the position lost.
    Proof Prove(std::uint32_t state) const;
    // Proves every position from `first` on not asked yet, side by side.
    void ProveRest(std::uint32_t first);
    // What the replay checks ask of a game in play (solver/position_graph.hpp):
    // its exact position as a row of bytes, the key of its class as KeyOf
    // gives it (empty when some part of it is in no pool: no class the
    // search holds one of), and the members a class was expanded from.
    struct GameParts {
        HeroRecord hero;
        std::vector<std::uint8_t> stages, creatures;
        LocationRecord current;
        std::vector<LocationRecord> records;  // by slot - kFirstRecordPart
        bool othersAsRead = true;             // the records without a slot
    };
    GameParts PartsOf(SolverGame& game) const;
    std::vector<std::uint8_t> ExactKeyOf(SolverGame& game) const;
    std::vector<std::uint32_t> ClassKeyOf(SolverGame& game) const;
    std::vector<ClassMember> MembersOf(std::uint32_t state) const;
    // Every place of the hero's zone is stood in, as the position holds it.
    void NoteZone(std::span<const std::uint32_t> row);
    void NoteSeen(std::span<const std::uint32_t> before, std::span<const std::uint32_t> after,
                  bool newPosition = true);
    std::vector<std::vector<Step>> ExpandBatch(std::uint32_t from, std::uint32_t to);
    // The line of play to a position, and on from it by a step.
    CommandList PathTo(std::uint32_t state, const Step* last = nullptr) const;
    std::uint32_t RouteId(const std::vector<std::string>& route);
    std::string LocationOf(std::uint32_t state) const;
    std::uint32_t LineId(const std::string& line);
    void FindDeadEnds(SolveResult& result, const std::vector<bool>& winning);

    const WorldFiles& world_;
    const WorldNames& names_;
    const SolveOptions& options_;
    RowShape shape_;
    PartPools pools_;
    StateTable table_;
    StageSlicing slicing_;
    // Lists are kept sorted when their order cannot matter (solver/item_order.hpp).
    bool orderMatters_;
    // Items whose place tells no positions apart (solver/inert_items.hpp),
    // and the number of each location part without them.
    std::vector<bool> inert_;
    bool anyInert_;
    PartPool keyLocations_;
    std::vector<std::uint32_t> keyOfLocation_;
    // With zones: each location part without its free items too, the free
    // items it lists, each hero part with the hero in his zone's first
    // place, and the sets of free items lying in a zone.
    std::vector<std::uint32_t> zoneKeyOfLocation_, keyOfHero_;
    std::vector<std::vector<std::int16_t>> freeItemsOf_;
    PartPool keyHeroes_, freeSets_;
    Zones zones_;
    // Learnt from the steps as they are pooled, read by the workers.
    CommandCache cache_;
    std::vector<std::unique_ptr<SearchWorker>> workers_;
    // Positions the relaxed game proves lost are not expanded
    // (solver/relaxed_model.hpp); none when the new game is lost already.
    RelaxedModel relaxed_;
    bool prune_ = false;
    std::vector<Proof> proof_;

    // For every position: how it was first reached.
    std::vector<std::uint32_t> parent_, viaLine_;
    // With zones: the walks, takes and drops before the command, and where
    // it was typed (solver/zones.hpp).
    std::vector<std::uint32_t> viaBefore_;
    std::vector<std::int16_t> viaWhere_;
    std::vector<std::vector<std::string>> routes_;
    std::map<std::vector<std::string>, std::uint32_t> routeIds_;
    // The edges of the positions explored so far, in order: those of
    // position s from edgeStart_[s] to edgeStart_[s + 1].
    std::vector<std::uint32_t> edgeStart_, edges_;
    // Each different command line is kept once, and viaLine_ holds its index here.
    std::vector<std::string> lines_;
    std::unordered_map<std::string, std::uint32_t> lineIds_;

    ReachedParts reached_;
    std::map<std::pair<std::string, std::string>, FatalCommand> deaths_, failures_;
    // One a worker, the first the search's own.
    WorkerThreads threads_;

    friend class SearchGraph;
};

// What the search found, for the replay checks (solver/position_graph.hpp).
class SearchGraph final : public PositionGraph {
  public:
    SearchGraph(const Search& search, std::uint32_t explored, const std::vector<bool>& canWin)
        : search_(search), explored_(explored), canWin_(canWin) {}
    std::uint32_t Count() const override {
        return static_cast<std::uint32_t>(search_.table_.Count());
    }
    // A class the relaxed game proved lost was not expanded.
    bool Explored(std::uint32_t s) const override {
        return s < explored_ && search_.proof_[s] != Proof::kLost;
    }
    bool CanWin(std::uint32_t s) const override { return s < canWin_.size() && canWin_[s]; }
    CommandList LineTo(std::uint32_t s) const override { return search_.PathTo(s); }
    PositionSteps After(std::uint32_t s) const override {
        PositionSteps steps;
        if (s >= explored_) return steps;
        for (std::uint32_t e = search_.edgeStart_[s]; e < search_.edgeStart_[s + 1]; ++e) {
            const std::uint32_t to = search_.edges_[e];
            if (to == kEndingEdge)
                steps.ending = true;
            else if (to == kFatalEdge)
                steps.fatal = true;
            else if (std::find(steps.to.begin(), steps.to.end(), to) == steps.to.end())
                steps.to.push_back(to);
        }
        return steps;
    }
    std::vector<std::uint8_t> Key(std::uint32_t s) const override {
        return AsBytes(search_.table_.Key(s));
    }
    std::vector<std::uint8_t> KeyOf(SolverGame& game) const override {
        return AsBytes(search_.ClassKeyOf(game));
    }
    std::vector<std::uint8_t> MemberKeyOf(SolverGame& game) const override {
        return search_.ExactKeyOf(game);
    }
    std::vector<ClassMember> Members(std::uint32_t s) const override {
        return search_.MembersOf(s);
    }

  private:
    static std::vector<std::uint8_t> AsBytes(std::span<const std::uint32_t> key) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(key.data());
        return {bytes, bytes + key.size_bytes()};
    }
    const Search& search_;
    std::uint32_t explored_;
    const std::vector<bool>& canWin_;
};

// The id is the size of lines_ before the line is added, which is the index it then gets: the
// third different line gets 2.
std::uint32_t Search::LineId(const std::string& line) {
    const auto [it, added] = lineIds_.emplace(line, static_cast<std::uint32_t>(lines_.size()));
    if (added) lines_.push_back(line);
    return it->second;
}

void Search::Pool(Step& step) {
    for (const NewPart& part : step.newParts)
        step.row[part.slot] = pools_.Of(part.slot).Intern(part.bytes, part.hash);
    if (step.overlay != kNoPart) step.row[step.overlay] = step.row[kCurrentPart];
    step.newParts.clear();
    if (step.cacheNote) cache_.Learn(*step.cacheNote, step);
}

void Search::SyncKeyParts() {
    while (keyOfLocation_.size() < pools_.locations.Count()) {
        LocationRecord record;
        SetFrom(record, pools_.locations.Bytes(static_cast<std::uint32_t>(keyOfLocation_.size())));
        const LocationRecord plain = WithoutInertItems(record, inert_);
        keyOfLocation_.push_back(keyLocations_.Intern(BytesOf(plain)));
        if (!zones_.Any()) continue;
        // In the hero's zone: without the free items too, which the key
        // holds as one set for the whole zone.
        std::vector<bool> strip = inert_;
        std::vector<std::int16_t> free;
        for (const Int16LE& item : plain.items) {
            if (item.Get() == 0) break;
            if (!zones_.FreeItem(item.Get())) continue;
            free.push_back(item.Get());
            strip[static_cast<std::size_t>(item.Get() - 1)] = true;
        }
        zoneKeyOfLocation_.push_back(
            keyLocations_.Intern(BytesOf(WithoutInertItems(record, strip))));
        freeItemsOf_.push_back(std::move(free));
    }
    if (!zones_.Any()) return;
    while (keyOfHero_.size() < pools_.heroes.Count()) {
        HeroRecord hero;
        SetFrom(hero, pools_.heroes.Bytes(static_cast<std::uint32_t>(keyOfHero_.size())));
        hero.location = zones_.ZoneOf(hero.location.Get()).front();
        keyOfHero_.push_back(keyHeroes_.Intern(BytesOf(hero)));
    }
}

std::vector<std::uint32_t> Search::KeyOf(std::span<const std::uint32_t> row) {
    if (anyInert_ || zones_.Any()) SyncKeyParts();
    return KeyWith(row, [&](std::span<const std::uint8_t> set) { return freeSets_.Intern(set); });
}

template <class FreeSet>
std::vector<std::uint32_t> Search::KeyWith(std::span<const std::uint32_t> row,
                                           FreeSet freeSet) const {
    const std::size_t width = pools_.playedStagesSlot;
    std::vector<std::uint32_t> key(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(width));
    key.push_back(0);
    if (!anyInert_ && !zones_.Any()) return key;
    for (std::size_t slot = kCurrentPart; slot < width; ++slot)
        key[slot] = keyOfLocation_[key[slot]];
    if (!zones_.Any()) return key;
    // The hero by his zone, and the free items lying in it as one set.
    HeroRecord hero;
    SetFrom(hero, pools_.heroes.Bytes(row[kHeroPart]));
    key[kHeroPart] = keyOfHero_[row[kHeroPart]];
    // The location in memory is the record of the hero's place, which its
    // slot holds: kept, it would tell the places of the zone apart.
    key[kCurrentPart] =
        shape_.SlotOf(hero.location.Get()) != kNoSlot ? 0 : zoneKeyOfLocation_[row[kCurrentPart]];
    std::vector<std::int16_t> free;
    for (const std::int16_t place : zones_.ZoneOf(hero.location.Get())) {
        const std::size_t slot = shape_.SlotOf(place);
        if (slot == kNoSlot) continue;
        key[slot] = zoneKeyOfLocation_[row[slot]];
        const std::vector<std::int16_t>& items = freeItemsOf_[row[slot]];
        free.insert(free.end(), items.begin(), items.end());
    }
    std::sort(std::begin(free), std::end(free));
    key.back() =
        freeSet({reinterpret_cast<const std::uint8_t*>(free.data()), free.size() * sizeof free[0]});
    return key;
}

void Search::LookUp(Step& step) const {
    if (step.outcome.end != CommandEnd::kGoesOn && step.outcome.end != CommandEnd::kDeath) return;
    const auto pooled = [&](const NewPart& part) {
        const std::uint32_t found = pools_.Of(part.slot).Find(part.bytes, part.hash);
        if (found == kNotFound) return false;
        step.row[part.slot] = found;
        return true;
    };
    step.newParts.erase(std::remove_if(step.newParts.begin(), step.newParts.end(), pooled),
                        step.newParts.end());
    if (step.outcome.end != CommandEnd::kGoesOn || !step.newParts.empty()) return;
    if (step.overlay != kNoPart) step.row[step.overlay] = step.row[kCurrentPart];
    const std::vector<std::uint32_t> key = KeyWith(
        step.row,
        [&](std::span<const std::uint8_t> set) { return freeSets_.Find(set, HashBytes(set)); });
    if (std::find(key.begin(), key.end(), kNotFound) == key.end())
        step.state = table_.Find(key, HashParts(key));
}

Proof Search::Prove(std::uint32_t state) const {
    return relaxed_.ProvesLost(table_.Row(state), pools_) ? Proof::kLost : Proof::kOpen;
}

void Search::ProveRest(std::uint32_t first) {
    if (!prune_ || first >= table_.Count()) return;
    relaxed_.Summarise(pools_);
    const auto count = static_cast<std::uint32_t>(table_.Count());
    const auto threads = static_cast<std::uint32_t>(threads_.Count());
    threads_.Run([&](std::size_t thread) {
        for (std::uint32_t s = first + static_cast<std::uint32_t>(thread); s < count; s += threads)
            if (proof_[s] == Proof::kNotAsked) proof_[s] = Prove(s);
    });
}

std::pair<std::uint32_t, bool> Search::Insert(std::span<const std::uint32_t> row) {
    const std::vector<std::uint32_t> key = KeyOf(row);
    return table_.Insert(key, HashParts(key), row);
}

Search::GameParts Search::PartsOf(SolverGame& game) const {
    const World& world = game.GameState().world;
    GameParts parts;
    parts.hero = world.hero;
    parts.current = world.CurrentLocation;
    if (!orderMatters_) {
        SortItems(parts.hero.carried);
        SortItems(parts.current.items);
    }
    parts.stages = slicing_.Key(StagesOf(world.items));
    parts.creatures = game.FileBytes(DataFile::kWorkingCreatures);
    const std::vector<std::uint8_t> file = game.FileBytes(DataFile::kWorkingLocations);
    const std::size_t records = world_.locations.size();
    if (file.size() != records * sizeof(LocationRecord)) {
        parts.othersAsRead = false;
        return parts;
    }
    const int here = parts.hero.location.Get();
    for (std::size_t r = 0; r < records; ++r) {
        const auto bytes =
            std::span(file).subspan(r * sizeof(LocationRecord), sizeof(LocationRecord));
        // The hero's record is the location in memory, as a move writes it back.
        if (here >= 1 && static_cast<std::size_t>(here) == r + 1) {
            if (shape_.slotOf[r] != kNoSlot) parts.records.push_back(parts.current);
            continue;
        }
        if (shape_.slotOf[r] == kNoSlot) {
            parts.othersAsRead =
                parts.othersAsRead && SameBytes(bytes, BytesOf(world_.locations[r]));
            continue;
        }
        LocationRecord& record = parts.records.emplace_back();
        SetFrom(record, bytes);
        if (!orderMatters_) SortItems(record.items);
    }
    return parts;
}

std::vector<std::uint8_t> Search::ExactKeyOf(SolverGame& game) const {
    const GameParts parts = PartsOf(game);
    std::vector<std::uint8_t> key;
    const auto append = [&](std::span<const std::uint8_t> bytes) {
        key.insert(key.end(), bytes.begin(), bytes.end());
    };
    append(BytesOf(parts.hero));
    // Members whose counters towards a death differ end otherwise.
    append(slicing_.ExactKey(StagesOf(game.GameState().world.items)));
    append(parts.creatures);
    append(BytesOf(parts.current));
    for (const LocationRecord& record : parts.records) append(BytesOf(record));
    key.push_back(parts.othersAsRead ? 1 : 0);
    return key;
}

std::vector<std::uint32_t> Search::ClassKeyOf(SolverGame& game) const {
    const GameParts parts = PartsOf(game);
    if (!parts.othersAsRead || parts.records.size() != shape_.recordAt.size()) return {};
    const auto find = [](const PartPool& pool, std::span<const std::uint8_t> bytes) {
        return pool.Find(bytes, HashBytes(bytes));
    };
    const std::size_t width = pools_.playedStagesSlot;
    std::vector<std::uint32_t> key(width + 1, 0);
    key[kStagesPart] = find(pools_.stages, parts.stages);
    key[kCreaturesPart] = find(pools_.creatureFiles, parts.creatures);
    const auto recordAt = [&](std::size_t slot) -> const LocationRecord& {
        return slot == kCurrentPart ? parts.current : parts.records[slot - kFirstRecordPart];
    };
    // As KeyOf takes the parts of a row: exact without inert items and zones;
    // else each record without its inert items, and in the hero's zone
    // without its free items too, which make one set.
    if (!anyInert_ && !zones_.Any()) {
        key[kHeroPart] = find(pools_.heroes, BytesOf(parts.hero));
        for (std::size_t slot = kCurrentPart; slot < width; ++slot)
            key[slot] = find(pools_.locations, BytesOf(recordAt(slot)));
    } else {
        std::vector<bool> inZone(width, false);
        std::vector<std::int16_t> zone = {parts.hero.location.Get()};
        if (zones_.Any()) {
            zone = zones_.ZoneOf(parts.hero.location.Get());
            inZone[kCurrentPart] = true;
            for (const std::int16_t place : zone)
                if (const std::size_t slot = shape_.SlotOf(place); slot != kNoSlot)
                    inZone[slot] = true;
        }
        std::vector<std::int16_t> free;
        for (std::size_t slot = kCurrentPart; slot < width; ++slot) {
            const LocationRecord plain = WithoutInertItems(recordAt(slot), inert_);
            if (!inZone[slot]) {
                key[slot] = find(keyLocations_, BytesOf(plain));
                continue;
            }
            std::vector<bool> strip = inert_;
            for (const Int16LE& item : plain.items) {
                if (item.Get() == 0) break;
                if (!zones_.FreeItem(item.Get())) continue;
                if (slot != kCurrentPart) free.push_back(item.Get());
                strip[static_cast<std::size_t>(item.Get() - 1)] = true;
            }
            key[slot] = find(keyLocations_, BytesOf(WithoutInertItems(recordAt(slot), strip)));
        }
        if (zones_.Any()) {
            if (shape_.SlotOf(parts.hero.location.Get()) != kNoSlot) key[kCurrentPart] = 0;
            HeroRecord hero = parts.hero;
            hero.location = zone.front();
            key[kHeroPart] = find(keyHeroes_, BytesOf(hero));
            std::sort(std::begin(free), std::end(free));
            key.back() = find(freeSets_, {reinterpret_cast<const std::uint8_t*>(free.data()),
                                          free.size() * sizeof free[0]});
        } else {
            key[kHeroPart] = find(pools_.heroes, BytesOf(parts.hero));
        }
    }
    if (std::find(key.begin(), key.end(), kNotFound) != key.end()) return {};
    return key;
}

std::vector<ClassMember> Search::MembersOf(std::uint32_t state) const {
    const CommandList first = PathTo(state);
    std::vector<ClassMember> members = {{first, {}}};
    if (!zones_.Any()) return members;
    const std::span<const std::uint32_t> row = table_.Row(state);
    HeroRecord hero;
    SetFrom(hero, pools_.heroes.Bytes(row[kHeroPart]));
    const std::int16_t start = hero.location.Get();
    const std::vector<std::int16_t> zone = zones_.ZoneOf(start);
    // As SearchWorker::ExpandInZone stands the hero and brings the items.
    const auto walk = [&](CommandList& line, std::int16_t from, std::int16_t to) {
        for (const std::string& move : zones_.Walk(from, to)) line.push_back(Cp852ToUtf8(move));
    };
    for (const std::int16_t place : zone) {
        if (place == start) continue;
        ClassMember& member = members.emplace_back(ClassMember{first, {}});
        walk(member.line, start, place);
    }
    for (const std::int16_t at : zone) {
        LocationRecord record;
        SetFrom(record,
                pools_.locations.Bytes(row[at == start ? kCurrentPart : shape_.SlotOf(at)]));
        for (const Int16LE& item : record.items) {
            if (item.Get() == 0) break;
            if (!zones_.FreeItem(item.Get())) continue;
            const std::string name =
                Cp852ToUtf8(LowerCaseAscii(ItemName(world_.items, item.Get()).View()));
            for (const std::int16_t place : zone) {
                if (place == at) continue;
                ClassMember& member = members.emplace_back(ClassMember{first, {"pro " + name}});
                walk(member.line, start, at);
                member.line.push_back("seb " + name);
                walk(member.line, at, place);
                member.line.push_back("pol " + name);
            }
        }
    }
    return members;
}

void Search::NoteZone(std::span<const std::uint32_t> row) {
    HeroRecord hero;
    SetFrom(hero, pools_.heroes.Bytes(row[kHeroPart]));
    for (const std::int16_t place : zones_.ZoneOf(hero.location.Get())) {
        const std::size_t slot = shape_.SlotOf(place);
        if (slot == kNoSlot) continue;
        reached_.stoodIn.insert(place);
        reached_.places.insert(row[slot]);
        reached_.creatures.emplace(row[kCreaturesPart], row[slot]);
    }
}

void Search::NoteSeen(std::span<const std::uint32_t> before, std::span<const std::uint32_t> after,
                      bool newPosition) {
    // A position found again holds the parts it held when it was new.
    if (newPosition) {
        reached_.heroes.insert(after[kHeroPart]);
        reached_.places.insert(after[kCurrentPart]);
        reached_.creatures.emplace(after[kCreaturesPart], after[kCurrentPart]);
    }
    // The record of the place arrived at as it was before the arrival: a
    // danger met on the way in is gone from the place in memory.
    Int16LE location;
    SetFrom(location, pools_.heroes.Bytes(after[kHeroPart])
                          .subspan(offsetof(HeroRecord, location), sizeof location));
    const std::size_t slot = shape_.SlotOf(location.Get());
    if (!before.empty() && slot != kNoSlot) reached_.places.insert(before[slot]);
}

std::vector<std::vector<Step>> Search::ExpandBatch(std::uint32_t from, std::uint32_t to) {
    // The workers' look-ups read the key parts of every part pooled, and
    // their proofs the relaxed game's summary of every location part.
    if (anyInert_ || zones_.Any()) SyncKeyParts();
    if (prune_) relaxed_.Summarise(pools_);
    std::vector<std::vector<Step>> steps(to - from);
    // Each worker takes the next position not taken, so that none waits
    // while another has many left; each position's steps go to its own
    // place, and each position's proof to its own byte.
    std::atomic<std::uint32_t> taken{from};
    threads_.Run([&](std::size_t worker) {
        for (std::uint32_t s = taken++; s < to; s = taken++) {
            if (proof_[s] == Proof::kNotAsked) proof_[s] = Prove(s);
            if (proof_[s] == Proof::kLost) continue;
            steps[s - from] = workers_[worker]->Expand(table_.Row(s));
            for (Step& step : steps[s - from]) LookUp(step);
        }
    });
    return steps;
}

std::uint32_t Search::RouteId(const std::vector<std::string>& route) {
    const auto [it, added] = routeIds_.emplace(route, static_cast<std::uint32_t>(routes_.size()));
    if (added) routes_.push_back(route);
    return it->second;
}

CommandList Search::PathTo(std::uint32_t state, const Step* last) const {
    // Built backwards, each piece reversed.
    CommandList path;
    const auto add = [&](const std::vector<std::string>& route) {
        for (auto it = route.rbegin(); it != route.rend(); ++it) path.push_back(Cp852ToUtf8(*it));
    };
    if (last != nullptr) {
        path.push_back(Cp852ToUtf8(last->line));
        add(last->before);
    }
    for (std::uint32_t s = state; parent_[s] != kNone; s = parent_[s]) {
        path.push_back(Cp852ToUtf8(lines_[viaLine_[s]]));
        add(routes_[viaBefore_[s]]);
    }
    return {path.rbegin(), path.rend()};
}

std::string Search::LocationOf(std::uint32_t state) const {
    LocationRecord here;
    SetFrom(here, pools_.locations.Bytes(table_.Row(state)[kCurrentPart]));
    return names_.Location(here.number.Get());
}

SolveResult Search::Run() {
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    SolveResult result;

    reached_.firingKnown = !orderMatters_;
    Step first = workers_[0]->First();
    Pool(first);
    Insert(first.row);
    parent_.push_back(kNone);
    viaLine_.push_back(kNone);
    viaBefore_.push_back(kNone);
    viaWhere_.push_back(0);
    relaxed_.Summarise(pools_);
    prune_ = options_.proveLost && !relaxed_.ProvesLost(first.row, pools_);
    proof_.push_back(Proof::kOpen);
    NoteSeen({}, first.row);

    // Positions are expanded in batches, each worker on its own share; the
    // steps are then taken in the order of the positions and of their
    // commands, so that positions are numbered as one worker alone would
    // number them, breadth first.
    bool cut = false;
    std::uint32_t winningFrom = kNone;
    std::uint32_t next = 0;
    while (next < table_.Count() && !cut) {
        if (elapsed() > options_.seconds) {
            cut = true;
            break;
        }
        if (options_.stop != nullptr && *options_.stop != 0) {
            result.interrupted = true;
            cut = true;
            break;
        }
        const auto to = static_cast<std::uint32_t>(
            std::min<std::size_t>(table_.Count(), next + kBatchPerWorker * workers_.size()));
        std::vector<std::vector<Step>> batch = ExpandBatch(next, to);
        for (std::vector<Step>& steps : batch) {
            if (options_.stopAtWin && winningFrom != kNone) {
                result.stoppedAtWin = true;
                cut = true;
                break;
            }
            if (table_.Count() + steps.size() > options_.maxStates ||
                table_.Count() * table_.Width() * sizeof(std::uint32_t) > kMostRowBytes) {
                cut = true;
                break;
            }
            edgeStart_.push_back(static_cast<std::uint32_t>(edges_.size()));
            const std::vector<std::uint32_t> before(table_.Row(next).begin(),
                                                    table_.Row(next).end());
            if (zones_.Any() && proof_[next] != Proof::kLost) NoteZone(before);
            for (Step& step : steps) {
                const std::uint32_t lineId = LineId(step.line);
                reached_.fired.insert(step.fired.begin(), step.fired.end());
                ++result.commandsRun;
                if (step.outcome.end == CommandEnd::kGoesOn) {
                    Pool(step);
                    const auto [state, added] =
                        step.state != kNotFound ? std::pair{step.state, false} : Insert(step.row);
                    NoteSeen(before, step.row, added);
                    if (added) {
                        parent_.push_back(next);
                        viaLine_.push_back(lineId);
                        viaBefore_.push_back(RouteId(step.before));
                        viaWhere_.push_back(step.where);
                        proof_.push_back(prune_ ? Proof::kNotAsked : Proof::kOpen);
                    }
                    const std::size_t played = pools_.playedStagesSlot;
                    if (state == next && slicing_.Any() && step.row[played] != before[played])
                        for (const auto& [counter, value] :
                             slicing_.LaterStagesShown(pools_.stages.Bytes(before[played]),
                                                       pools_.stages.Bytes(step.row[played])))
                            workers_[0]->Texts().StagesShown(counter, value);
                    if (state != next) edges_.push_back(state);
                    continue;
                }
                if (step.outcome.end == CommandEnd::kEnding) {
                    edges_.push_back(kEndingEdge);
                    if (winningFrom == kNone) {
                        winningFrom = next;
                        result.winning = PathTo(next, &step);
                    }
                    continue;
                }
                edges_.push_back(kFatalEdge);
                const bool death = step.outcome.end == CommandEnd::kDeath;
                auto& found = death ? deaths_ : failures_;
                const std::pair<std::string, std::string> key{
                    step.where != 0 ? names_.Location(step.where) : LocationOf(next),
                    Cp852ToUtf8(step.line)};
                if (!found.contains(key))
                    found[key] = {key.first, key.second, PathTo(next, &step), step.outcome.error,
                                  Cp852ToUtf8(step.outcome.lastMessage)};
                if (death) {
                    Pool(step);
                    NoteSeen(before, step.row);
                }
            }
            ++next;
        }
    }
    edgeStart_.push_back(static_cast<std::uint32_t>(edges_.size()));
    const std::uint32_t explored = next;
    // The positions found and not expanded are proved too, for the count.
    ProveRest(explored);
    result.provedLost =
        static_cast<std::size_t>(std::count(std::begin(proof_), std::end(proof_), Proof::kLost));

    result.complete = !cut && next >= table_.Count();
    result.itemOrderIgnored = !orderMatters_;
    result.states = table_.Count();
    result.winnable = winningFrom != kNone;

    // Which positions can still reach the ending: those with an edge to it,
    // those not explored (they may), and every position that leads to one.
    std::vector<bool> canWin(table_.Count(), false);
    std::vector<std::vector<std::uint32_t>> into(table_.Count());
    std::vector<std::uint32_t> work;
    for (std::uint32_t s = 0; s < table_.Count(); ++s) {
        if (s >= explored) {
            canWin[s] = true;
            work.push_back(s);
            continue;
        }
        for (std::uint32_t e = edgeStart_[s]; e < edgeStart_[s + 1]; ++e) {
            if (edges_[e] == kEndingEdge && !canWin[s]) {
                canWin[s] = true;
                work.push_back(s);
            } else if (edges_[e] < kFatalEdge) {
                into[edges_[e]].push_back(s);
            }
        }
    }
    while (!work.empty()) {
        const std::uint32_t s = work.back();
        work.pop_back();
        for (const std::uint32_t from : into[s])
            if (!canWin[from]) {
                canWin[from] = true;
                work.push_back(from);
            }
    }
    FindDeadEnds(result, canWin);

    for (auto& [key, death] : deaths_) result.deaths.push_back(std::move(death));
    for (auto& [key, failure] : failures_) result.failures.push_back(std::move(failure));
    result.unreachable = UnreachableFrom(world_, names_, reached_, pools_.heroes, pools_.locations,
                                         pools_.creatureFiles);
    TextCatalogue& texts = workers_[0]->Texts();
    for (std::size_t w = 1; w < workers_.size(); ++w) texts.TakeShown(workers_[w]->Texts());
    result.unreachable.texts = texts.Unshown();
    // Taken after the dead-end analysis, whose tables come on top of the search's.
    result.memoryBytes = PeakResidentBytes();
    result.seconds = elapsed();
    if (options_.inspect) {
        SyncKeyParts();
        options_.inspect(SearchGraph(*this, explored, canWin), result);
    }
    return result;
}

void Search::FindDeadEnds(SolveResult& result, const std::vector<bool>& canWin) {
    if (canWin.empty() || !canWin[0]) return;
    // Positions are numbered in the order found, so a parent comes before its
    // children: the first position of a line of play that cannot be won is
    // the one whose parent still could.
    std::vector<std::uint32_t> firstLost(canWin.size(), kNone);
    std::map<std::pair<std::string, std::string>, std::size_t> groups;
    for (std::uint32_t s = 1; s < canWin.size(); ++s) {
        if (canWin[s]) continue;
        firstLost[s] = canWin[parent_[s]] ? s : firstLost[parent_[s]];
        const std::uint32_t lost = firstLost[s];
        const std::pair<std::string, std::string> key{
            viaWhere_[lost] != 0 ? names_.Location(viaWhere_[lost]) : LocationOf(parent_[lost]),
            Cp852ToUtf8(lines_[viaLine_[lost]])};
        const auto [it, added] = groups.emplace(key, result.deadEnds.size());
        if (added) result.deadEnds.push_back({key.first, key.second, PathTo(lost), 0});
        ++result.deadEnds[it->second].states;
    }
}

}  // namespace

SolveResult Solve(const WorldFiles& world, const WorldNames& names, const SolveOptions& options) {
    Search search(world, names, options);
    return search.Run();
}

}  // namespace vartomel

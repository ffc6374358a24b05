#include "solver/solver.hpp"

#include <chrono>
#include <cstddef>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "platform/cp852.hpp"
#include "solver/item_order.hpp"
#include "solver/player_commands.hpp"
#include "solver/reach.hpp"
#include "solver/solver_game.hpp"
#include "solver/state_store.hpp"
#include "solver/text_catalogue.hpp"

namespace vartomel {

namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
// Where an edge that ends the game leads.
constexpr std::uint32_t kEndingEdge = kNone;
constexpr std::uint32_t kFatalEdge = kNone - 1;
// The rows of a world of very many locations are wide: however many
// positions --max-states allows, their rows stay within this.
constexpr std::size_t kMostRowBytes = std::size_t{1} << 30;

// A row of part numbers: the hero, the item stages, the creature file, the
// location in memory, then every record of the location file.
constexpr std::size_t kHeroPart = 0, kItemsPart = 1, kCreaturesPart = 2, kCurrentPart = 3,
                      kFirstRecordPart = 4;

template <typename Record>
std::span<const std::uint8_t> BytesOf(const Record& record) {
    return {reinterpret_cast<const std::uint8_t*>(&record), sizeof record};
}

template <typename Record>
void SetFrom(Record& record, std::span<const std::uint8_t> bytes) {
    std::memcpy(&record, bytes.data(), sizeof record);
}

// Of the item table only the stage counters change in play (the staged texts
// count them down); the rest stays as the new game read it.
constexpr std::size_t kStagesAt = offsetof(ItemTable, examineStage);
constexpr std::size_t kStagesSize = sizeof(ItemTable) - kStagesAt;
static_assert(offsetof(ItemTable, useStage) + sizeof(ItemTable::useStage) == sizeof(ItemTable));

std::span<const std::uint8_t> StagesOf(const ItemTable& table) {
    return BytesOf(table).subspan(kStagesAt, kStagesSize);
}

bool Same(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

class Search {
  public:
    Search(const WorldFiles& world, const WorldNames& names, const SolveOptions& options)
        : world_(world),
          names_(names),
          options_(options),
          texts_(world, names),
          game_(world, &texts_),
          records_(world.locations.size()),
          table_(kFirstRecordPart + records_),
          fileRecords_(records_, kNone),
          orderMatters_(ItemOrderMatters(world.items, world.creatures)) {}

    SolveResult Run();

  private:
    Game& G() { return game_.GameState(); }
    std::vector<std::uint32_t> Capture(std::span<const std::uint32_t> before);
    void Restore(std::uint32_t state);
    void ForgetFiles() {
        std::ranges::fill(fileRecords_, kNone);
        fileCreatures_ = kNone;
    }
    void Verify(std::span<const std::uint32_t> row);
    void NoteSeen(std::span<const std::uint32_t> before, std::span<const std::uint32_t> after);
    void NoteDeath(std::span<const std::uint32_t> before);
    CommandList PathTo(std::uint32_t state, std::uint32_t lastLine = kNone) const;
    std::string LocationOf(std::uint32_t state) const;
    std::uint32_t LineId(const std::string& line);
    void FindDeadEnds(SolveResult& result, const std::vector<bool>& winning);

    const WorldFiles& world_;
    const WorldNames& names_;
    const SolveOptions& options_;
    TextCatalogue texts_;
    SolverGame game_;
    std::size_t records_;
    PartPool heroes_, itemStages_, creatureFiles_, locations_;
    // The item table as the new game read it, but for its stage counters.
    ItemTable firstItems_{};
    StateTable table_;
    // What the working files hold now, as part numbers (kNone: unknown).
    std::vector<std::uint32_t> fileRecords_;
    std::uint32_t fileCreatures_ = kNone;
    // Lists are kept sorted when their order cannot matter (solver/item_order.hpp).
    bool orderMatters_;

    // For every position: how it was first reached.
    std::vector<std::uint32_t> parent_, viaLine_;
    // The edges of the positions explored so far, in order: those of
    // position s from edgeStart_[s] to edgeStart_[s + 1].
    std::vector<std::uint32_t> edgeStart_, edges_;
    std::vector<std::string> lines_;
    std::unordered_map<std::string, std::uint32_t> lineIds_;

    ReachedParts reached_;
    std::map<std::pair<std::string, std::string>, FatalCommand> deaths_, failures_;
};

std::uint32_t Search::LineId(const std::string& line) {
    const auto [it, added] = lineIds_.emplace(line, static_cast<std::uint32_t>(lines_.size()));
    if (added) lines_.push_back(line);
    return it->second;
}

void Search::Restore(std::uint32_t state) {
    const std::span<const std::uint32_t> row = table_.Row(state);
    World& world = G().world;
    SetFrom(world.hero, heroes_.Bytes(row[kHeroPart]));
    std::memcpy(reinterpret_cast<std::uint8_t*>(&world.items) + kStagesAt,
                itemStages_.Bytes(row[kItemsPart]).data(), kStagesSize);
    SetFrom(world.CurrentLocation, locations_.Bytes(row[kCurrentPart]));
    if (fileCreatures_ != row[kCreaturesPart]) {
        game_.WriteWhole(DataFile::kWorkingCreatures, creatureFiles_.Bytes(row[kCreaturesPart]));
        fileCreatures_ = row[kCreaturesPart];
    }
    for (std::size_t r = 0; r < records_; ++r) {
        const std::uint32_t part = row[kFirstRecordPart + r];
        if (fileRecords_[r] == part) continue;
        game_.WriteRecord(DataFile::kWorkingLocations, r, locations_.Bytes(part));
        fileRecords_[r] = part;
    }
}

std::vector<std::uint32_t> Search::Capture(std::span<const std::uint32_t> before) {
    World& world = G().world;
    if (!orderMatters_) {
        SortItems(world.hero.carried);
        SortItems(world.CurrentLocation.items);
    }
    std::vector<std::uint32_t> row(before.begin(), before.end());
    const auto keep = [&](std::size_t slot, PartPool& pool, std::span<const std::uint8_t> bytes) {
        if (before.empty() || !Same(pool.Bytes(before[slot]), bytes))
            row[slot] = pool.Intern(bytes);
    };
    if (before.empty()) row.assign(table_.Width(), kNone);
    keep(kHeroPart, heroes_, BytesOf(world.hero));
    keep(kItemsPart, itemStages_, StagesOf(world.items));
    // After a move the location in memory is most often the record it was
    // read from.
    const int arrived = world.hero.location.Get();
    if (!before.empty() && arrived >= 1 && static_cast<std::size_t>(arrived) <= records_) {
        const std::uint32_t record =
            before[kFirstRecordPart + static_cast<std::size_t>(arrived) - 1];
        if (record != before[kCurrentPart] &&
            Same(locations_.Bytes(record), BytesOf(world.CurrentLocation)))
            row[kCurrentPart] = record;
        else
            keep(kCurrentPart, locations_, BytesOf(world.CurrentLocation));
    } else {
        keep(kCurrentPart, locations_, BytesOf(world.CurrentLocation));
    }
    if (before.empty() || game_.TransformedLocations()) {
        const std::vector<std::uint8_t> file = game_.FileBytes(DataFile::kWorkingLocations);
        if (file.size() != records_ * sizeof(LocationRecord))
            throw std::runtime_error("the working location file changed its size");
        for (std::size_t r = 0; r < records_; ++r) {
            LocationRecord record;
            std::memcpy(static_cast<void*>(&record), file.data() + r * sizeof(LocationRecord),
                        sizeof record);
            const bool sorted = !orderMatters_ && SortItems(record.items);
            keep(kFirstRecordPart + r, locations_, BytesOf(record));
            // A record sorted here no longer is what the file holds.
            fileRecords_[r] = sorted ? kNone : row[kFirstRecordPart + r];
        }
        const std::vector<std::uint8_t> creatures = game_.FileBytes(DataFile::kWorkingCreatures);
        keep(kCreaturesPart, creatureFiles_, creatures);
        fileCreatures_ = row[kCreaturesPart];
    }
    // The location in memory is what its record will hold once written back.
    const int here = world.hero.location.Get();
    if (here >= 1 && static_cast<std::size_t>(here) <= records_)
        row[kFirstRecordPart + static_cast<std::size_t>(here) - 1] = row[kCurrentPart];
    if (options_.verifyStates) Verify(row);
    return row;
}

void Search::Verify(std::span<const std::uint32_t> row) {
    const std::vector<std::uint8_t> file = game_.FileBytes(DataFile::kWorkingLocations);
    const int here = G().world.hero.location.Get();
    for (std::size_t r = 0; r < records_; ++r) {
        if (static_cast<int>(r) == here - 1) continue;
        LocationRecord record;
        std::memcpy(static_cast<void*>(&record), file.data() + r * sizeof(LocationRecord),
                    sizeof record);
        if (!orderMatters_) SortItems(record.items);
        if (!Same(BytesOf(record), locations_.Bytes(row[kFirstRecordPart + r])))
            throw std::logic_error("solver: location record " + std::to_string(r) +
                                   " changed unseen");
    }
    const auto fixedPart = [](const ItemTable& table) { return BytesOf(table).first(kStagesAt); };
    if (!Same(fixedPart(G().world.items), fixedPart(firstItems_)))
        throw std::logic_error("solver: the item table changed beyond its stage counters");
    if (!Same(game_.FileBytes(DataFile::kWorkingCreatures),
              creatureFiles_.Bytes(row[kCreaturesPart])))
        throw std::logic_error("solver: the creature file changed unseen");
}

void Search::NoteSeen(std::span<const std::uint32_t> before, std::span<const std::uint32_t> after) {
    reached_.heroes.insert(after[kHeroPart]);
    reached_.places.insert(after[kCurrentPart]);
    reached_.creatures.emplace(after[kCreaturesPart], after[kCurrentPart]);
    // The record of the place arrived at as it was before the arrival: a
    // danger met on the way in is gone from the place in memory.
    const int here = G().world.hero.location.Get();
    if (!before.empty() && here >= 1 && static_cast<std::size_t>(here) <= records_)
        reached_.places.insert(before[kFirstRecordPart + static_cast<std::size_t>(here) - 1]);
}

void Search::NoteDeath(std::span<const std::uint32_t> before) {
    const World& world = G().world;
    std::vector<std::uint32_t> after(before.begin(), before.end());
    after[kHeroPart] = heroes_.Intern(BytesOf(world.hero));
    after[kCurrentPart] = locations_.Intern(BytesOf(world.CurrentLocation));
    NoteSeen(before, after);
}

CommandList Search::PathTo(std::uint32_t state, std::uint32_t lastLine) const {
    CommandList path;
    if (lastLine != kNone) path.push_back(Cp852ToUtf8(lines_[lastLine]));
    for (std::uint32_t s = state; parent_[s] != kNone; s = parent_[s])
        path.push_back(Cp852ToUtf8(lines_[viaLine_[s]]));
    return {path.rbegin(), path.rend()};
}

std::string Search::LocationOf(std::uint32_t state) const {
    LocationRecord here;
    SetFrom(here, locations_.Bytes(table_.Row(state)[kCurrentPart]));
    return names_.Location(here.number.Get());
}

SolveResult Search::Run() {
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    SolveResult result;

    firstItems_ = G().world.items;
    const std::vector<std::uint32_t> first = Capture({});
    table_.Insert(first);
    parent_.push_back(kNone);
    viaLine_.push_back(kNone);
    NoteSeen({}, first);

    bool cut = false;
    std::uint32_t winningFrom = kNone, winningLine = kNone;
    std::uint32_t next = 0;
    for (; next < table_.Count(); ++next) {
        if (elapsed() > options_.seconds || (options_.stopAtWin && winningFrom != kNone)) {
            cut = true;
            break;
        }
        Restore(next);
        const std::vector<std::string> commands = CommandsAt(G(), !orderMatters_);
        if (table_.Count() + commands.size() > options_.maxStates ||
            table_.Count() * table_.Width() * sizeof(std::uint32_t) > kMostRowBytes) {
            cut = true;
            break;
        }
        edgeStart_.push_back(static_cast<std::uint32_t>(edges_.size()));
        const std::vector<std::uint32_t> before(table_.Row(next).begin(), table_.Row(next).end());
        bool restored = true;
        for (const std::string& line : commands) {
            if (!restored) Restore(next);
            restored = false;
            const std::uint32_t lineId = LineId(line);
            const CommandOutcome outcome = game_.Run(line);
            ++result.commandsRun;
            if (outcome.end == CommandEnd::kGoesOn) {
                const std::vector<std::uint32_t> after = Capture(before);
                NoteSeen(before, after);
                const auto [state, added] = table_.Insert(after);
                if (added) {
                    parent_.push_back(next);
                    viaLine_.push_back(lineId);
                }
                if (state != next)
                    edges_.push_back(state);
                else
                    restored = true;
                continue;
            }
            if (game_.TransformedLocations() || outcome.end == CommandEnd::kError) ForgetFiles();
            if (outcome.end == CommandEnd::kEnding) {
                edges_.push_back(kEndingEdge);
                if (winningFrom == kNone) {
                    winningFrom = next;
                    winningLine = lineId;
                }
                continue;
            }
            edges_.push_back(kFatalEdge);
            auto& found = outcome.end == CommandEnd::kDeath ? deaths_ : failures_;
            const std::pair<std::string, std::string> key{LocationOf(next), Cp852ToUtf8(line)};
            if (!found.contains(key))
                found[key] = {key.first, key.second, PathTo(next, lineId), outcome.error,
                              Cp852ToUtf8(outcome.lastMessage)};
            if (outcome.end == CommandEnd::kDeath) NoteDeath(before);
        }
        // The commands after a position that stayed the same, the hero's
        // location and the item table put back: a same-state command needs
        // no restore, anything else does.
    }
    edgeStart_.push_back(static_cast<std::uint32_t>(edges_.size()));
    const std::uint32_t explored = next;

    result.complete = !cut;
    result.itemOrderIgnored = !orderMatters_;
    result.states = table_.Count();
    result.winnable = winningFrom != kNone;
    if (result.winnable) result.winning = PathTo(winningFrom, winningLine);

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
    result.unreachable =
        UnreachableFrom(world_, names_, reached_, heroes_, locations_, creatureFiles_);
    result.unreachable.texts = texts_.Unshown();
    result.memoryBytes = heroes_.ByteCount() + itemStages_.ByteCount() +
                         creatureFiles_.ByteCount() + locations_.ByteCount() +
                         table_.Count() * (table_.Width() + 3) * sizeof(std::uint32_t) +
                         edges_.size() * sizeof(std::uint32_t);
    result.seconds = elapsed();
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
        const std::pair<std::string, std::string> key{LocationOf(parent_[lost]),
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

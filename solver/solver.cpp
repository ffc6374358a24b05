#include "solver/solver.hpp"

#include <chrono>
#include <cstddef>
#include <exception>
#include <map>
#include <memory>
#include <thread>
#include <unordered_map>

#include "platform/cp852.hpp"
#include "solver/item_order.hpp"
#include "solver/peak_memory.hpp"
#include "solver/reach.hpp"
#include "solver/record_bytes.hpp"
#include "solver/search_worker.hpp"
#include "solver/stage_slicing.hpp"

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

class Search {
  public:
    Search(const WorldFiles& world, const WorldNames& names, const SolveOptions& options)
        : world_(world),
          names_(names),
          options_(options),
          records_(world.locations.size()),
          pools_(records_),
          table_(PlayedStagesSlot(records_) + 1, PlayedStagesSlot(records_)),
          slicing_(world, StagesOf(world.items)),
          orderMatters_(ItemOrderMatters(world.items, world.creatures)),
          cache_(records_, kMostCachedCommands) {
        for (std::size_t j = 0; j < std::max<std::size_t>(options.jobs, 1); ++j)
            workers_.push_back(std::make_unique<SearchWorker>(
                world, names, pools_, orderMatters_, options.verifyStates,
                options.cacheCommands ? &cache_ : nullptr));
    }

    SolveResult Run();

  private:
    // Pools the new parts of a step; its row is then whole.
    void Pool(Step& step);
    void NoteSeen(std::span<const std::uint32_t> before, std::span<const std::uint32_t> after,
                  bool newPosition = true);
    std::vector<std::vector<Step>> ExpandBatch(std::uint32_t from, std::uint32_t to);
    CommandList PathTo(std::uint32_t state, std::uint32_t lastLine = kNone) const;
    std::string LocationOf(std::uint32_t state) const;
    std::uint32_t LineId(const std::string& line);
    void FindDeadEnds(SolveResult& result, const std::vector<bool>& winning);

    const WorldFiles& world_;
    const WorldNames& names_;
    const SolveOptions& options_;
    std::size_t records_;
    PartPools pools_;
    StateTable table_;
    StageSlicing slicing_;
    // Lists are kept sorted when their order cannot matter (solver/item_order.hpp).
    bool orderMatters_;
    // Learnt from the steps as they are pooled, read by the workers.
    CommandCache cache_;
    std::vector<std::unique_ptr<SearchWorker>> workers_;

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

void Search::Pool(Step& step) {
    for (const NewPart& part : step.newParts)
        step.row[part.slot] = pools_.Of(part.slot).Intern(part.bytes, part.hash);
    if (step.overlay != kNoPart) step.row[step.overlay] = step.row[kCurrentPart];
    step.newParts.clear();
    if (step.cacheNote) cache_.Learn(*step.cacheNote, step);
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
    const int here = location.Get();
    if (!before.empty() && here >= 1 && static_cast<std::size_t>(here) <= records_)
        reached_.places.insert(before[kFirstRecordPart + static_cast<std::size_t>(here) - 1]);
}

std::vector<std::vector<Step>> Search::ExpandBatch(std::uint32_t from, std::uint32_t to) {
    std::vector<std::vector<Step>> steps(to - from);
    // A failure on a worker's thread is thrown again here, after all have ended.
    std::vector<std::exception_ptr> failures(workers_.size());
    const auto work = [&](std::size_t worker) {
        try {
            for (std::uint32_t s = from + static_cast<std::uint32_t>(worker); s < to;
                 s += static_cast<std::uint32_t>(workers_.size()))
                steps[s - from] = workers_[worker]->Expand(table_.Row(s));
        } catch (...) {
            failures[worker] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        for (std::size_t w = 1; w < workers_.size(); ++w) threads.emplace_back(work, w);
        work(0);
    }
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    return steps;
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
    table_.Insert(first.row);
    parent_.push_back(kNone);
    viaLine_.push_back(kNone);
    NoteSeen({}, first.row);

    // Positions are expanded in batches, each worker on its own share; the
    // steps are then taken in the order of the positions and of their
    // commands, so that positions are numbered as one worker alone would
    // number them, breadth first.
    bool cut = false;
    std::uint32_t winningFrom = kNone, winningLine = kNone;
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
            for (Step& step : steps) {
                const std::uint32_t lineId = LineId(step.line);
                reached_.fired.insert(step.fired.begin(), step.fired.end());
                ++result.commandsRun;
                if (step.outcome.end == CommandEnd::kGoesOn) {
                    Pool(step);
                    const auto [state, added] = table_.Insert(step.row);
                    NoteSeen(before, step.row, added);
                    if (added) {
                        parent_.push_back(next);
                        viaLine_.push_back(lineId);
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
                        winningLine = lineId;
                    }
                    continue;
                }
                edges_.push_back(kFatalEdge);
                const bool death = step.outcome.end == CommandEnd::kDeath;
                auto& found = death ? deaths_ : failures_;
                const std::pair<std::string, std::string> key{LocationOf(next),
                                                              Cp852ToUtf8(step.line)};
                if (!found.contains(key))
                    found[key] = {key.first, key.second, PathTo(next, lineId), step.outcome.error,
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

    result.complete = !cut && next >= table_.Count();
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
    result.unreachable = UnreachableFrom(world_, names_, reached_, pools_.heroes, pools_.locations,
                                         pools_.creatureFiles);
    TextCatalogue& texts = workers_[0]->Texts();
    for (std::size_t w = 1; w < workers_.size(); ++w) texts.TakeShown(workers_[w]->Texts());
    result.unreachable.texts = texts.Unshown();
    // Taken after the dead-end analysis, whose tables come on top of the search's.
    result.memoryBytes = PeakResidentBytes();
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

#include "solver/deviation_search.hpp"

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>

#include "platform/cp852.hpp"
#include "solver/item_order.hpp"
#include "solver/line_replay.hpp"
#include "solver/position_key.hpp"
#include "solver/record_bytes.hpp"
#include "solver/relaxed_model.hpp"
#include "solver/search_worker.hpp"

namespace vartomel {

namespace {

constexpr std::uint32_t kNone = kNoPart;
// Where a command that ends the game leads.
constexpr std::uint32_t kEnding = kNone - 1;
constexpr std::uint32_t kFatal = kNone - 2;

// The positions a deviation's first, short search may see.
constexpr std::size_t kShortSearch = 64;

enum class Status : std::uint8_t { kOpen, kWinnable, kLost };

struct Edge {
    std::uint32_t to;
    std::uint32_t line;  // the command, by number
};

class Deviations {
  public:
    Deviations(const WorldFiles& world, const WorldNames& names, const DeviationOptions& options)
        : world_(world),
          names_(names),
          options_(options),
          shape_(world, false),
          zones_(world, false),
          pools_(shape_.playedStagesSlot),
          table_(shape_.Width(), shape_.playedStagesSlot),
          keys_(world, options.killingStagesRideAlong),
          worker_(std::make_unique<SearchWorker>(world, names, shape_, zones_, pools_,
                                                 ItemOrderMatters(world.items, world.creatures),
                                                 false, nullptr, options.killingStagesRideAlong)),
          relaxed_(world, shape_),
          start_(std::chrono::steady_clock::now()) {}

    DeviationResult Run(const CommandList& walkthrough);

  private:
    std::uint32_t Add(Step& step);
    const std::vector<Edge>& Expanded(std::uint32_t s);
    bool OutOfBudget();
    // Whether the relaxed game proves s lost (asked once a position); s is
    // then lost.
    bool ProvedLost(std::uint32_t s);
    // Follows the walkthrough; false (with the problem told) when it cannot.
    bool Follow(const CommandList& walkthrough, DeviationResult& result);
    void Classify(std::uint32_t s, std::size_t most);
    CommandList LineTo(std::uint32_t s) const;
    std::string LocationOf(std::uint32_t s) const;

    const WorldFiles& world_;
    const WorldNames& names_;
    const DeviationOptions& options_;
    // Exact positions: every record in the row, no zones, the key all of the
    // row but the stage counters as played.
    RowShape shape_;
    Zones zones_;
    PartPools pools_;
    StateTable table_;
    PositionKeys keys_;
    std::unique_ptr<SearchWorker> worker_;
    RelaxedModel relaxed_;
    std::chrono::steady_clock::time_point start_;
    bool cut_ = false;

    std::vector<Status> status_;
    std::vector<bool> expanded_;
    // Asked of the relaxed game, and proved lost by it.
    std::vector<bool> asked_, byModel_;
    std::vector<std::vector<Edge>> edges_;
    // How each position was first reached (kNone: the new game's).
    std::vector<std::uint32_t> parent_, viaLine_;
    std::vector<std::string> lines_;
    std::unordered_map<std::string, std::uint32_t> lineIds_;
    // The positions along the walkthrough, in order.
    std::vector<std::uint32_t> along_;
};

std::uint32_t Deviations::Add(Step& step) {
    for (const NewPart& part : step.newParts)
        step.row[part.slot] = pools_.Of(part.slot).Intern(part.bytes, part.hash);
    if (step.overlay != kNoPart) step.row[step.overlay] = step.row[kCurrentPart];
    step.newParts.clear();
    const std::span<const std::uint32_t> key =
        std::span<const std::uint32_t>(step.row).first(table_.KeyWidth());
    const auto [state, added] = table_.Insert(key, HashParts(key), step.row);
    if (added) {
        status_.push_back(Status::kOpen);
        expanded_.push_back(false);
        asked_.push_back(false);
        byModel_.push_back(false);
        edges_.emplace_back();
        parent_.push_back(kNone);
        viaLine_.push_back(kNone);
    }
    return state;
}

const std::vector<Edge>& Deviations::Expanded(std::uint32_t s) {
    if (expanded_[s]) return edges_[s];
    std::vector<Step> steps = worker_->Expand(table_.Row(s));
    std::vector<Edge> edges;
    for (Step& step : steps) {
        const auto [it, added] =
            lineIds_.emplace(step.line, static_cast<std::uint32_t>(lines_.size()));
        if (added) lines_.push_back(step.line);
        std::uint32_t to = kFatal;
        if (step.outcome.end == CommandEnd::kEnding) to = kEnding;
        if (step.outcome.end == CommandEnd::kGoesOn) {
            to = Add(step);
            if (to != s && parent_[to] == kNone && to != 0) {
                parent_[to] = s;
                viaLine_[to] = it->second;
            }
        }
        edges.push_back({to, it->second});
    }
    expanded_[s] = true;
    edges_[s] = std::move(edges);
    return edges_[s];
}

bool Deviations::OutOfBudget() {
    if (cut_) return true;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    cut_ = table_.Count() >= options_.maxStates || seconds > options_.seconds ||
           (options_.stop != nullptr && *options_.stop != 0);
    return cut_;
}

bool Deviations::ProvedLost(std::uint32_t s) {
    if (!options_.proveLost || asked_[s]) return byModel_[s];
    asked_[s] = true;
    if (status_[s] != Status::kOpen) return false;
    // The model reads summaries of the location parts; the pools grow as
    // the search goes, so the new parts are summarised first.
    relaxed_.Summarise(pools_);
    if (!relaxed_.ProvesLost(table_.Row(s), pools_)) return false;
    status_[s] = Status::kLost;
    byModel_[s] = true;
    return true;
}

CommandList Deviations::LineTo(std::uint32_t s) const {
    CommandList line;
    for (; parent_[s] != kNone; s = parent_[s]) line.push_back(Cp852ToUtf8(lines_[viaLine_[s]]));
    return {line.rbegin(), line.rend()};
}

std::string Deviations::LocationOf(std::uint32_t s) const {
    LocationRecord here;
    SetFrom(here, pools_.locations.Bytes(table_.Row(s)[kCurrentPart]));
    return names_.Location(here.number.Get());
}

bool Deviations::Follow(const CommandList& walkthrough, DeviationResult& result) {
    Step first = worker_->First();
    along_.push_back(Add(first));
    LineReplay game(world_);
    for (std::size_t i = 0; i < walkthrough.size(); ++i) {
        const std::string named =
            "the walkthrough's command " + std::to_string(i + 1) + " (\"" + walkthrough[i] + "\")";
        const std::uint32_t here = along_.back();
        const CommandOutcome outcome = game.Run(walkthrough[i]);
        if (outcome.end == CommandEnd::kEnding) return true;
        if (outcome.end != CommandEnd::kGoesOn) {
            result.problem = named + " ends the game without its ending";
            return false;
        }
        const std::vector<std::uint8_t> key = keys_.Of(game.Game());
        if (key == keys_.Of(pools_, table_.Row(here))) continue;
        bool found = false;
        for (const Edge& edge : Expanded(here))
            if (edge.to < kFatal && keys_.Of(pools_, table_.Row(edge.to)) == key) {
                // The walkthrough's own line to it, as far as the solver types it.
                if (parent_[edge.to] == kNone && edge.to != 0) parent_[edge.to] = here;
                along_.push_back(edge.to);
                found = true;
                break;
            }
        if (!found) {
            result.problem = named + " leads where no command the solver types leads";
            return false;
        }
    }
    result.problem = "the walkthrough does not reach the ending";
    return false;
}

// A position the relaxed game proves lost is lost without a search. Else a
// search from s, breadth first, over what it reaches: it stops at a position
// known to be winnable or at the ending (s and the way there are then
// winnable), passes over the positions the relaxed game proves lost (no
// win lies beyond them), proves everything it saw lost when nothing is left
// to try, and leaves s open when the budget runs out first.
void Deviations::Classify(std::uint32_t s, std::size_t most) {
    if (status_[s] != Status::kOpen || ProvedLost(s)) return;
    std::unordered_map<std::uint32_t, std::uint32_t> cameFrom{{s, kNone}};
    std::deque<std::uint32_t> queue{s};
    const auto winFrom = [&](std::uint32_t at) {
        for (std::uint32_t p = at; p != kNone; p = cameFrom[p]) status_[p] = Status::kWinnable;
    };
    while (!queue.empty()) {
        if (cameFrom.size() > most || OutOfBudget()) return;
        const std::uint32_t at = queue.front();
        queue.pop_front();
        // Everything a lost position reaches is lost: nothing to try there.
        if (status_[at] == Status::kLost) continue;
        for (const Edge edge : Expanded(at)) {
            if (edge.to == kEnding) return winFrom(at);
            if (edge.to >= kFatal || cameFrom.contains(edge.to)) continue;
            cameFrom.emplace(edge.to, at);
            if (status_[edge.to] == Status::kWinnable) return winFrom(at);
            if (!ProvedLost(edge.to)) queue.push_back(edge.to);
        }
    }
    for (const auto& [seen, from] : cameFrom) status_[seen] = Status::kLost;
}

DeviationResult Deviations::Run(const CommandList& walkthrough) {
    DeviationResult result;
    result.depth = options_.depth;
    if (!Follow(walkthrough, result)) return result;
    for (const std::uint32_t s : along_) status_[s] = Status::kWinnable;
    result.walkthrough = along_.size();

    // The deviations, in the order found: from each position along the
    // walkthrough, breadth first, up to the depth.
    std::vector<std::uint32_t> deviated;
    std::vector<bool> isDeviated(table_.Count(), false);
    const auto note = [&](std::uint32_t s) {
        if (s >= isDeviated.size()) isDeviated.resize(table_.Count(), false);
        if (isDeviated[s] || status_[s] == Status::kWinnable) return false;
        isDeviated[s] = true;
        deviated.push_back(s);
        return true;
    };
    // Most deviations are undone by a command or two: each is first given
    // a short search, position by position along the walkthrough, so that
    // a budget that runs out leaves the earlier ones told; then each still
    // open a search of its whole budget.
    for (const std::uint32_t from : along_) {
        const std::size_t before = deviated.size();
        std::vector<std::uint32_t> level{from};
        for (std::size_t d = 0; d < options_.depth && !level.empty() && !OutOfBudget(); ++d) {
            std::vector<std::uint32_t> next;
            for (const std::uint32_t s : level)
                for (const Edge edge : Expanded(s))
                    if (edge.to < kFatal && note(edge.to)) next.push_back(edge.to);
            level = std::move(next);
        }
        for (std::size_t i = before; i < deviated.size(); ++i) Classify(deviated[i], kShortSearch);
    }
    for (const std::uint32_t s : deviated) Classify(s, options_.perPosition);

    // Lost deviations, by the command that led into them from a position
    // that was not lost.
    std::map<std::pair<std::string, std::string>, std::size_t> groups;
    for (const std::uint32_t s : deviated) {
        switch (status_[s]) {
            case Status::kWinnable:
                ++result.winnable;
                continue;
            case Status::kOpen:
                ++result.unknown;
                continue;
            case Status::kLost:
                ++result.lost;
                if (byModel_[s]) ++result.provedLost;
                break;
        }
        std::uint32_t first = s;
        while (parent_[first] != kNone && status_[parent_[first]] == Status::kLost)
            first = parent_[first];
        if (parent_[first] == kNone) continue;
        const std::pair<std::string, std::string> key{LocationOf(parent_[first]),
                                                      Cp852ToUtf8(lines_[viaLine_[first]])};
        const auto [it, added] = groups.emplace(key, result.deadEnds.size());
        if (added) result.deadEnds.push_back({key.first, key.second, LineTo(first), 0});
        ++result.deadEnds[it->second].states;
    }
    result.positions = deviated.size();
    result.cut = cut_;
    return result;
}

}  // namespace

DeviationResult SearchDeviations(const WorldFiles& world, const WorldNames& names,
                                 const CommandList& walkthrough, const DeviationOptions& options) {
    Deviations deviations(world, names, options);
    return deviations.Run(walkthrough);
}

std::string DeviationSummary(const DeviationResult& result) {
    std::string text = "walkthrough deviations up to " + std::to_string(result.depth) +
                       (result.depth == 1 ? " command: " : " commands: ");
    if (!result.problem.empty()) return text + "not searched: " + result.problem;
    text += std::to_string(result.positions) +
            (result.positions == 1 ? " position, " : " positions, ") +
            std::to_string(result.winnable) + " winnable, " + std::to_string(result.lost) + " lost";
    if (result.provedLost > 0)
        text += " (" + std::to_string(result.provedLost) + " proved by the relaxed game)";
    text += ", " + std::to_string(result.unknown) + " unknown";
    return text + (result.cut ? ", cut by the budget" : "");
}

}  // namespace vartomel

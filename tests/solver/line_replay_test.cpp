// The solver's findings replayed on new games: every reported line walks
// along the positions the search found, a false account of the search is
// caught as a fault, solve --verify finds none on the scenario worlds and
// the demo, and the walkthrough deviation search finds the key used up too
// early that a search cut by its budget misses.

#include <gtest/gtest.h>

#include <filesystem>

#include "compile/world_compiler.hpp"
#include "solver/checked_solve.hpp"
#include "solver/deviation_search.hpp"
#include "solver/line_walk.hpp"
#include "solver/position_graph.hpp"
#include "source/source_file.hpp"
#include "source/source_reader.hpp"
#include "tests/support/source_folder.hpp"

namespace vartomel {
namespace {

using testing::RunTool;

// A bridge that falls behind the hero, a candle the cave needs and a pit.
constexpr const char* kBridgeWorld = R"(intro: Jsi na břehu.
ending: Venku.
locations:
  shore:
    description: Břeh.
    exits: {east: bridge, west: pit}
    items: [candle]
  pit:
    description: Jáma.
    dangers: [{needs: rope, death: Spadl jsi.}]
  bridge:
    description: Most se za tebou zřítil.
    exits: {east: cave}
  cave:
    description: Jeskyně.
    exits: {west: bridge, south: out}
    dangers:
      - {needs: candle, death: Ve tmě jsi spadl do propasti., sudden: true}
items:
  candle:
    name: Svíčka
    take: Vzal jsi svíčku.
    staged_use:
      - Svíčka hoří.
  rope: {name: Lano}
)";

const std::string kSpentKey = std::string(VARTOMEL_TEST_WORLDS) + "/spent-key";

CompiledWorld Compiled(const std::string& folderOrYaml, bool isYaml) {
    MessageLog log;
    CompiledWorld compiled =
        CompileWorld(isYaml ? ReadWorldYaml(SourceFile("world.yaml", folderOrYaml), log)
                            : ReadWorldSource(folderOrYaml, log),
                     log);
    EXPECT_FALSE(log.HasErrors()) << log.Report();
    return compiled;
}

WorldNames NamesOf(const CompiledWorld& compiled) {
    return {compiled.locationIds, compiled.itemIds, compiled.creatureIds, compiled.templates};
}

// The search's own account with one thing told wrong.
class FalseGraph final : public PositionGraph {
  public:
    enum class Lie { kNoSuccessors, kNoEnding, kAllWinnable, kNoFatal };
    FalseGraph(const PositionGraph& real, Lie lie) : real_(real), lie_(lie) {}
    std::uint32_t Count() const override { return real_.Count(); }
    bool Explored(std::uint32_t s) const override { return real_.Explored(s); }
    bool CanWin(std::uint32_t s) const override {
        return lie_ == Lie::kAllWinnable || real_.CanWin(s);
    }
    CommandList LineTo(std::uint32_t s) const override { return real_.LineTo(s); }
    PositionSteps After(std::uint32_t s) const override {
        PositionSteps steps = real_.After(s);
        if (lie_ == Lie::kNoSuccessors) steps.to.clear();
        if (lie_ == Lie::kNoEnding) steps.ending = false;
        if (lie_ == Lie::kNoFatal) steps.fatal = false;
        return steps;
    }
    std::vector<std::uint8_t> Key(std::uint32_t s) const override { return real_.Key(s); }
    std::vector<std::uint8_t> KeyOf(SolverGame& game) const override { return real_.KeyOf(game); }
    std::vector<std::uint8_t> MemberKeyOf(SolverGame& game) const override {
        return real_.MemberKeyOf(game);
    }
    std::vector<ClassMember> Members(std::uint32_t s) const override { return real_.Members(s); }

  private:
    const PositionGraph& real_;
    Lie lie_;
};

TEST(LineReplay, EveryReportedLineReplaysAndAFalseAccountIsAFault) {
    const CompiledWorld world = Compiled(kBridgeWorld, true);
    SolveOptions options;
    struct Case {
        FalseGraph::Lie lie;
        const char* fault;  // a fault begins so
    };
    const Case lies[] = {
        {FalseGraph::Lie::kNoSuccessors, "the winning line (seb svíčka, v, v, j) does not replay"},
        {FalseGraph::Lie::kNoEnding,
         "the winning line (seb svíčka, v, v, j) does not replay: "
         "the search does not list the ending"},
        {FalseGraph::Lie::kAllWinnable, "the dead end \"v\" in shore (v) does not replay"},
        {FalseGraph::Lie::kNoFatal, "the death \"z\" in shore (z) does not replay"},
    };
    std::vector<std::vector<std::string>> found(std::size(lies));
    VerifyReport verified;
    options.inspect = [&](const PositionGraph& graph, SolveResult& result) {
        result.faults = ReportedLineFaults(world.files, graph, result);
        verified = VerifyPositions(world.files, graph, {.positions = 100, .seed = 7});
        for (std::size_t i = 0; i < std::size(lies); ++i)
            found[i] = ReportedLineFaults(world.files, FalseGraph(graph, lies[i].lie), result);
    };
    const SolveResult result = Solve(world.files, NamesOf(world), options);
    ASSERT_TRUE(result.complete);
    ASSERT_EQ(result.deadEnds.size(), 1u);
    ASSERT_EQ(result.deaths.size(), 2u);
    EXPECT_TRUE(result.faults.empty()) << result.faults.front();
    // Every explored position (a class the relaxed game proved lost is not
    // expanded), each by two lines.
    EXPECT_EQ(verified.positions, result.states - result.provedLost);
    EXPECT_GT(verified.members, verified.positions);
    EXPECT_TRUE(verified.faults.empty()) << verified.faults.front();
    for (std::size_t i = 0; i < std::size(lies); ++i) {
        ASSERT_FALSE(found[i].empty()) << lies[i].fault;
        EXPECT_TRUE(std::ranges::any_of(found[i], [&](const std::string& fault) {
            return fault.starts_with(lies[i].fault);
        })) << found[i].front();
    }
}

TEST(LineReplay, AVerifyOfAFalseAccountFindsItsFaults) {
    const CompiledWorld world = Compiled(kBridgeWorld, true);
    SolveOptions options;
    std::vector<std::size_t> faults;
    options.inspect = [&](const PositionGraph& graph, SolveResult&) {
        for (const FalseGraph::Lie lie : {FalseGraph::Lie::kNoSuccessors,
                                          FalseGraph::Lie::kNoEnding, FalseGraph::Lie::kNoFatal})
            faults.push_back(
                VerifyPositions(world.files, FalseGraph(graph, lie), {.positions = 100})
                    .faults.size());
    };
    Solve(world.files, NamesOf(world), options);
    for (const std::size_t count : faults) EXPECT_GT(count, 0u);
}

// As CI runs it: every scenario world and the demo, a little of each.
TEST(SolveVerify, TheScenarioWorldsAndTheDemoReplayAsTheSearchFoundThem) {
    std::vector<std::pair<std::string, std::string>> worlds = {{VARTOMEL_DEMO_SOURCE, "400"},
                                                               {kSpentKey, "300"}};
    for (const auto& entry : std::filesystem::directory_iterator(VARTOMEL_SCENARIOS))
        if (entry.is_directory()) worlds.emplace_back((entry.path() / "world").string(), "150");
    for (const auto& [world, states] : worlds) {
        SCOPED_TRACE(world);
        const auto solved = RunTool({"solve", world, "--verify", "6", "--max-states", states});
        EXPECT_NE(solved.out.find(" replayed, no fault\n"), std::string::npos) << solved.out;
        EXPECT_EQ(solved.out.find("solver faults"), std::string::npos) << solved.out;
    }
}

TEST(Deviations, TheKeyUsedUpTooEarlyIsALostDeviation) {
    const CompiledWorld world = Compiled(kSpentKey, false);
    const CommandList walkthrough = {"seb klíč", "s", "v", "pou klíč", "v", "s", "s"};
    const DeviationResult found = SearchDeviations(world.files, NamesOf(world), walkthrough, {});
    EXPECT_TRUE(found.problem.empty()) << found.problem;
    EXPECT_EQ(found.walkthrough, 7u);
    EXPECT_FALSE(found.cut);
    EXPECT_EQ(found.lost, 1u);
    EXPECT_EQ(found.unknown, 0u);
    EXPECT_EQ(found.positions, found.winnable + found.lost + found.unknown);
    ASSERT_EQ(found.deadEnds.size(), 1u);
    EXPECT_EQ(found.deadEnds[0].location, "west_door");
    EXPECT_EQ(found.deadEnds[0].command, "pou klíč");
    EXPECT_EQ(found.deadEnds[0].commands, (CommandList{"seb klíč", "s", "z", "pou klíč"}));
    EXPECT_EQ(DeviationSummary(found).rfind("walkthrough deviations up to 2 commands: ", 0), 0u);

    // The relaxed game proves it lost without a search; searches too small
    // to prove anything leave the deviations unknown without it.
    EXPECT_EQ(found.provedLost, 1u);
    const DeviationResult modelOnly =
        SearchDeviations(world.files, NamesOf(world), walkthrough, {.depth = 2, .perPosition = 1});
    EXPECT_EQ(modelOnly.lost, 1u);
    EXPECT_EQ(modelOnly.provedLost, 1u);
    ASSERT_EQ(modelOnly.deadEnds.size(), 1u);
    EXPECT_EQ(modelOnly.deadEnds[0].commands, found.deadEnds[0].commands);
    const DeviationResult searched =
        SearchDeviations(world.files, NamesOf(world), walkthrough, {.proveLost = false});
    EXPECT_EQ(searched.lost, 1u);
    EXPECT_EQ(searched.provedLost, 0u);
    ASSERT_EQ(searched.deadEnds.size(), 1u);
    EXPECT_EQ(searched.deadEnds[0].commands, found.deadEnds[0].commands);
    const DeviationResult small =
        SearchDeviations(world.files, NamesOf(world), walkthrough,
                         {.depth = 2, .perPosition = 1, .proveLost = false});
    EXPECT_EQ(small.lost, 0u);
    EXPECT_GT(small.unknown, 0u);
    const DeviationResult astray =
        SearchDeviations(world.files, NamesOf(world), {"seb klíč", "j"}, {});
    EXPECT_EQ(astray.problem, "the walkthrough does not reach the ending");
}

TEST(Deviations, TestAndCheckFindTheSpentKeyWithTheirDefaults) {
    const auto tested = RunTool({"test", kSpentKey});
    EXPECT_EQ(tested.code, 1);
    EXPECT_NE(tested.out.find("FAIL solve: dead end: after \"pou klíč\" in west_door the game can "
                              "no longer be won (seb klíč, s, z, pou klíč)"),
              std::string::npos)
        << tested.out;
    const auto checked = RunTool({"check", kSpentKey, "--solve"});
    EXPECT_NE(checked.out.find("search cut by the budget; walkthrough deviations up to 2 "
                               "commands: "),
              std::string::npos)
        << checked.out;
    EXPECT_NE(checked.out.find(" 1 lost (1 proved by the relaxed game), 0 unknown, 1 warning\n"),
              std::string::npos)
        << checked.out;
    // Without the deviations, the cut search, of classes, reaches the lost
    // positions near the start itself, and never says there is no dead end.
    const auto cut = RunTool({"test", kSpentKey, "--deviation", "0"});
    EXPECT_EQ(cut.code, 1) << cut.out;
    EXPECT_NE(cut.out.find("FAIL solve: dead end: after \"pou klíč\" in west_door"),
              std::string::npos)
        << cut.out;
    EXPECT_EQ(cut.out.find("no dead end"), std::string::npos) << cut.out;
    EXPECT_EQ(RunTool({"check", kSpentKey, "--deviation", "1"}).code, 2);
    EXPECT_EQ(RunTool({"test", kSpentKey, "--deviation", "9"}).code, 2);
}

}  // namespace
}  // namespace vartomel

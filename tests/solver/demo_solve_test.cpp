// The demo world, whatever it holds at the time: the solver finds a way to
// its ending within a bounded search, and the headless player, playing that
// way, reaches the ending. And every scenario world, searched a little with
// each position checked against the working files read whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "authoring/headless_player.hpp"
#include "authoring/source_reader.hpp"
#include "authoring/world_compiler.hpp"
#include "solver/solve_verb.hpp"
#include "solver/solver.hpp"
#include "tests/authoring/source_folder.hpp"

namespace vartomel {
namespace {

using testing::ReadText;
using testing::RunTool;
using testing::TempDir;

TEST(SolverDemo, FindsTheWayToTheEndingAndItPlays) {
    const TempDir out;
    const std::string built = out.File("demo"), keys = out.File("keys.txt");
    ASSERT_EQ(RunTool({"build", VARTOMEL_DEMO_SOURCE, "-o", built}).code, 0);
    std::ostringstream report, err;
    const std::vector<std::string> arguments = {
        built, "--stop-at-win", "--max-states", "200000", "--seconds", "120", "--keys", keys};
    EXPECT_EQ(RunSolveVerb(arguments, report, err), 1) << report.str() << err.str();
    const HeadlessResult played = PlayHeadless(built, ReadText(keys));
    EXPECT_TRUE(played.endingReached) << report.str() << played.transcript;
}

TEST(SolverScenarios, EveryScenarioWorldIsSearchedWithItsPositionsReadRight) {
    std::vector<std::filesystem::path> scenarios;
    for (const auto& entry : std::filesystem::directory_iterator(VARTOMEL_SCENARIOS))
        if (entry.is_directory()) scenarios.push_back(entry.path());
    std::ranges::sort(scenarios);
    ASSERT_FALSE(scenarios.empty());
    for (const std::filesystem::path& scenario : scenarios) {
        SCOPED_TRACE(scenario.filename().string());
        MessageLog log;
        const CompiledWorld world =
            CompileWorld(ReadWorldSource((scenario / "world").string(), log), log);
        ASSERT_FALSE(log.HasErrors()) << log.Report();
        SolveOptions options;
        options.maxStates = 300;
        options.verifyStates = true;
        const SolveResult result =
            Solve(world.files,
                  {world.locationIds, world.itemIds, world.creatureIds, world.templates}, options);
        EXPECT_GT(result.states, 0u);
        // A runtime error is found where the scenario itself plays into one.
        const bool fails =
            ReadText(scenario / "expected.txt").find("\n(runtime error") != std::string::npos;
        EXPECT_EQ(result.failures.empty(), !fails);
    }
}

}  // namespace
}  // namespace vartomel

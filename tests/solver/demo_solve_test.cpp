// The demo world, whatever it holds at the time, searched within a bound, and
// every scenario world, searched a little, each position checked against the
// working files read whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "compile/world_compiler.hpp"
#include "solver/solver.hpp"
#include "source/source_reader.hpp"
#include "tests/support/source_folder.hpp"

namespace vartomel {
namespace {

using testing::ReadText;
using testing::RunTool;
using testing::TempDir;

TEST(SolverDemo, ASearchOfTheDemoRunsWithoutARuntimeError) {
    // The demo's way out is some sixty commands long: far beyond a search
    // of seconds. What a bounded search finds must hold: every position read
    // right, no command ending the game in a runtime error, and each death
    // found a death when played.
    MessageLog log;
    const CompiledWorld demo = CompileWorld(ReadWorldSource(VARTOMEL_DEMO_SOURCE, log), log);
    ASSERT_FALSE(log.HasErrors()) << log.Report();
    // A position held by its zone tries the commands of every place of the
    // zone: some seventy commands each.
    SolveOptions options;
    options.maxStates = 400;
    options.verifyStates = true;
    const SolveResult result = Solve(
        demo.files, {demo.locationIds, demo.itemIds, demo.creatureIds, demo.templates}, options);
    EXPECT_GT(result.states, 200u);
    EXPECT_TRUE(result.failures.empty()) << result.failures.front().error;
    ASSERT_FALSE(result.deaths.empty());

    const TempDir out;
    const std::string built = out.File("demo"), keys = out.File("keys.txt");
    ASSERT_EQ(RunTool({"build", VARTOMEL_DEMO_SOURCE, "-o", built}).code, 0);
    std::string script;
    for (const std::string& command : result.deaths.front().commands) script += command + "\n";
    testing::WriteText(keys, script);
    const auto played = RunTool({"play", built, "--keys", keys});
    EXPECT_EQ(played.code, 0) << played.err;
    EXPECT_NE(played.out.find(result.deaths.front().text), std::string::npos) << played.out;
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

// The solver's speed: searches of a fixed number of positions of the demo
// world from a new game, on one game and on two, in positions and commands a
// second (a command counts whether the game ran it or the cache of command
// results gave it); then the targets of the complete searches, each run by
// vartomel-world in a process of its own, so that the peak memory it reports
// is its own.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/figures.hpp"
#include "bench/support/run_program.hpp"
#include "compile/world_compiler.hpp"
#include "player/key_script.hpp"
#include "solver/deviation_search.hpp"
#include "solver/solver.hpp"
#include "source/source_reader.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using namespace vartomel;
using vartomel::bench::Figure;

CompiledWorld CompiledDemo(MessageLog& log) {
    return CompileWorld(ReadWorldSource(VARTOMEL_DEMO_SOURCE, log), log);
}

WorldNames NamesOf(const CompiledWorld& world) {
    return {world.locationIds, world.itemIds, world.creatureIds, world.templates};
}

void BM_SolveDemo(benchmark::State& state) {
    MessageLog log;
    const CompiledWorld demo = CompiledDemo(log);
    if (log.HasErrors()) {
        state.SkipWithError("the demo does not compile");
        return;
    }
    const WorldNames names = NamesOf(demo);
    SolveOptions options;
    options.maxStates = static_cast<std::size_t>(state.range(0));
    options.jobs = static_cast<std::size_t>(state.range(1));
    options.seconds = 600;
    std::size_t states = 0, commands = 0;
    for (auto _ : state) {
        const SolveResult result = Solve(demo.files, names, options);
        states += result.states;
        commands += result.commandsRun;
    }
    state.counters["positions/s"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
    state.counters["commands/s"] =
        benchmark::Counter(static_cast<double>(commands), benchmark::Counter::kIsRate);
}
// Positions and games (--jobs), timed by the clock on the wall (two games
// are two threads). The larger search meets later positions, which carry
// more and so offer more commands.
BENCHMARK(BM_SolveDemo)
    ->ArgNames({"positions", "jobs"})
    ->Args({20000, 1})
    ->Args({200000, 1})
    ->Args({200000, 2})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A search as `vartomel-world solve --json` reported it.
struct ToolSearch {
    bool complete = false;
    std::size_t states = 0;
    double seconds = 0;
    double megabytes = 0;  // the peak resident memory, in 10^6 bytes
};

// The number after "key": in the tool's JSON object.
double JsonNumber(const std::string& json, const std::string& key) {
    const std::size_t at = json.find("\"" + key + "\":");
    if (at == std::string::npos) throw std::runtime_error("the search reported no " + key);
    return std::strtod(json.c_str() + at + key.size() + 3, nullptr);
}

// Searches the world source with the tool on `jobs` games within the budget.
ToolSearch SearchWithTheTool(const vartomel::testing::TempDir& temp, const std::string& source,
                             int jobs, std::size_t maxStates, int seconds) {
    const std::string output = temp.File("search.json");
    const int code = vartomel::bench::RunProgramWritingTo(
        {VARTOMEL_WORLD_BINARY, "solve", source, "--json", "--jobs", std::to_string(jobs),
         "--max-states", std::to_string(maxStates), "--seconds", std::to_string(seconds)},
        output);
    // 0, 1 and 2 are the searches' answers; anything else is no search.
    if (code < 0 || code > 2)
        throw std::runtime_error("vartomel-world solve " + source + " failed");
    std::ostringstream text;
    text << std::ifstream(output).rdbuf();
    const std::string json = text.str();
    ToolSearch search;
    search.complete = json.find("\"complete\":true") != std::string::npos;
    search.states = static_cast<std::size_t>(JsonNumber(json, "states"));
    search.seconds = JsonNumber(json, "seconds");
    search.megabytes = JsonNumber(json, "memory_bytes") / 1e6;
    std::printf("%s, %d games: %zu positions, %s, %.2f s, %.1f MB\n", source.c_str(), jobs,
                search.states, search.complete ? "complete" : "cut by the budget", search.seconds,
                search.megabytes);
    return search;
}

// The demo's walkthrough deviation search as `test` and `check --solve` run
// it (2 commands deep, their budget), on one game, in seconds.
double SearchTheDemosDeviations() {
    MessageLog log;
    const CompiledWorld demo = CompiledDemo(log);
    if (log.HasErrors()) throw std::runtime_error("the demo does not compile");
    std::ostringstream script;
    script << std::ifstream(std::string(VARTOMEL_DEMO_SOURCE) + "/walkthrough.txt").rdbuf();
    CommandList walkthrough;
    for (const ScriptLine& line : ParseKeyScript(script.str())) walkthrough.push_back(line.text);
    const auto start = std::chrono::steady_clock::now();
    const DeviationResult found = SearchDeviations(demo.files, NamesOf(demo), walkthrough, {});
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!found.problem.empty()) throw std::runtime_error("the deviation search: " + found.problem);
    std::printf("%s: %s, %.2f s\n", VARTOMEL_DEMO_SOURCE, DeviationSummary(found).c_str(), seconds);
    return seconds;
}

void PrintTargets() {
    const vartomel::testing::TempDir temp;
    // Budgets well past the targets, so that a miss is measured rather than
    // cut short, and small enough for a shared machine (about 1 GB).
    const ToolSearch demo = SearchWithTheTool(temp, VARTOMEL_DEMO_SOURCE, 2, 2'000'000, 30);
    const ToolSearch key = SearchWithTheTool(temp, VARTOMEL_KEY_WORLD_SOURCE, 2, 2'000'000, 30);
    const double deviations = SearchTheDemosDeviations();
    vartomel::bench::PrintFigures({
        {"the demo searched complete, 2 games: time", demo.seconds, "s", "<= 10, complete",
         demo.complete && demo.seconds <= 10},
        {"the demo searched complete, 2 games: peak memory", demo.megabytes, "MB",
         "<= 200, complete", demo.complete && demo.megabytes <= 200},
        {"8 places, 15 items (key-too-early) complete, 2 games", key.seconds, "s", "<= 2, complete",
         key.complete && key.seconds <= 2},
        {"the demo's walkthrough deviation search, d = 2, 1 game", deviations, "s", "<= 2",
         deviations <= 2},
    });
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    try {
        PrintTargets();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "the solver benchmark failed: %s\n", error.what());
        return 1;
    }
    return 0;
}

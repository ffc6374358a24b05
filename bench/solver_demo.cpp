// The solver's speed on the demo world: a search of a fixed number of
// positions from a new game, every command run by the game. Reports the
// positions and the commands per second of one core.

#include <benchmark/benchmark.h>

#include "compile/world_compiler.hpp"
#include "solver/solver.hpp"
#include "source/source_reader.hpp"

namespace {

using namespace vartomel;

void BM_SolveDemo(benchmark::State& state) {
    MessageLog log;
    const CompiledWorld demo = CompileWorld(ReadWorldSource(VARTOMEL_DEMO_SOURCE, log), log);
    if (log.HasErrors()) {
        state.SkipWithError("the demo does not compile");
        return;
    }
    const WorldNames names{demo.locationIds, demo.itemIds, demo.creatureIds, demo.templates};
    SolveOptions options;
    options.maxStates = static_cast<std::size_t>(state.range(0));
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
// The target is 20000 positions a second on one core, at both sizes (the
// larger search meets later positions, which carry more and so offer more
// commands).
BENCHMARK(BM_SolveDemo)->Arg(20000)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

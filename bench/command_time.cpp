// Engine time of the player commands, without any terminal: a move that shows
// a 10-line description, and a take that rebuilds the current location from
// its template. The game runs on a console that shows nothing and answers
// every key wait (the pause after the transformation) at once.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/bench_game.hpp"
#include "commands/movement.hpp"
#include "commands/take.hpp"
#include "compile/world_files.hpp"
#include "game/default_handlers.hpp"
#include "platform/clock.hpp"
#include "session/game.hpp"
#include "session/new_game.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using namespace vartomel;

std::string TenLines(const char* place) {
    std::string text;
    for (int i = 1; i <= 10; ++i)
        text += std::string(place) + ", radek " + std::to_string(i) + " popisu.\r";
    return text;
}

// Two places joined north-south, and a rope whose taking rebuilds the first
// from a template that lays the rope down again.
WorldFiles BenchWorld() {
    WorldFiles w;
    SetText(w.Location(1).description, kDescriptionSize, TenLines("Mytina"));
    SetText(w.Location(2).description, kDescriptionSize, TenLines("Cesta"));
    SetText(w.Location(3).description, kDescriptionSize, TenLines("Promenena mytina"));
    w.Location(1).exits[0] = 2;
    w.Location(2).exits[1] = 1;
    w.Location(3).exits[0] = 2;
    w.Location(1).items[0] = 1;
    w.Location(3).items[0] = 1;
    w.Location(1).takeTriggers[0] = TriggerEntry{Int16LE(1), Int16LE(1), Int16LE(3)};
    w.Location(3).takeTriggers[0] = TriggerEntry{Int16LE(1), Int16LE(1), Int16LE(3)};
    w.Item(1, "Lano");
    SetTextRecord(w.takeTexts, 0, "Mas lano.");
    w.Intro("Vitej.");
    return w;
}

// A game in the benchmark world.
struct BenchGame : bench::BenchGame {
    BenchGame() : bench::BenchGame(BenchWorld()) {}
};

void BM_MoveAndDescribe(benchmark::State& state) {
    BenchGame b;
    int direction = 1;
    for (auto _ : state) {
        MoveHero(*b.game, direction);
        direction = direction == 1 ? 2 : 1;
    }
}

void BM_TakeThatTransforms(benchmark::State& state) {
    BenchGame b;
    Game& game = *b.game;
    for (auto _ : state) {
        game.command.TakeFlag = true;
        TakeItem(game, 1);
        // The rope lies there again (the template lays it down); the hero lets go of it.
        game.world.hero.carried[0] = 0;
    }
}

}  // namespace

BENCHMARK(BM_MoveAndDescribe)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TakeThatTransforms)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

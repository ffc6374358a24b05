// ZPĚT's history in a world of 10,000 locations: the memory fifty kept
// commands take (moves, takes, rebuilds of a location that move creatures,
// and a death after a walk that left a thing in fifty places), what noting a
// command costs, and the time of the death that compares the working files
// with the base files before the new game's copy, against a NEWGAME.
// The engine runs on files in a temporary folder, without a terminal.
//
// Usage: bench_take_back_memory

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/bench_game.hpp"
#include "bench/support/figures.hpp"
#include "compile/world_files.hpp"
#include "game/default_handlers.hpp"
#include "game/dispatch.hpp"
#include "platform/clock.hpp"
#include "session/game.hpp"
#include "session/new_game.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using namespace vartomel;
using Clock = std::chrono::steady_clock;
using vartomel::bench::Figure;
using vartomel::bench::Median;

constexpr int kLocations = 10000;
constexpr int kStones = 50;
constexpr ItemNumber kRope = 1, kCrank = 2, kLamp = 3, kFirstStone = 4;
constexpr int kTemplateA = kLocations - 1, kTemplateB = kLocations;
constexpr int kDeadly = kStones + 2;  // the place past the fifty stones' walk

std::string StoneName(int k) {
    return std::string("Kamen") + static_cast<char>('A' + k / 26) + static_cast<char>('A' + k % 26);
}

// Location 1 is rebuilt by its crank from template A or B in turn, each
// with a creature of its own; a chain of places runs north; the place past
// the stones' walk kills without a lamp.
WorldFiles BenchWorld() {
    WorldFiles w;
    for (int n = 1; n <= kLocations; ++n) {
        LocationRecord& l = w.Location(n);
        SetText(l.description, kDescriptionSize,
                "Misto " + std::to_string(n) + ": les, cesta a kameni kolem.");
        if (n < kTemplateA - 1) l.exits[0] = static_cast<std::int16_t>(n + 1);
        if (n > 1) l.exits[1] = static_cast<std::int16_t>(n - 1);
    }
    w.Location(kDeadly).dangers[0] = DangerEntry{Int16LE(kLamp), Int16LE(1)};
    SetTextRecord(w.dangerTexts, 0, "Ve tme jsi zakopl.");
    // The crank's place, and the two templates it is rebuilt from in turn.
    const auto rebuiltBy = [&](int location, int otherTemplate, const char* text) {
        LocationRecord& l = w.Location(location);
        SetText(l.description, kDescriptionSize, text);
        l.exits[0] = 2;
        l.items[0] = kCrank;
        l.usableItems[0] = kCrank;
        l.useTriggers[0] = TriggerEntry{Int16LE(kCrank), Int16LE(1),
                                        Int16LE(static_cast<std::int16_t>(otherTemplate))};
    };
    rebuiltBy(1, kTemplateB, "Mytina, klika vlevo.");
    rebuiltBy(kTemplateA, kTemplateB, "Mytina, klika vlevo.");
    rebuiltBy(kTemplateB, kTemplateA, "Mytina, klika vpravo.");
    w.Location(1).items[1] = kRope;
    w.AddCreature("Zaba", kTemplateA, "Zaba.");
    w.AddCreature("Ropucha", kTemplateB, "Ropucha.");
    w.Location(kTemplateA).creatureNames[0].Set("Zaba");
    w.Location(kTemplateB).creatureNames[0].Set("Ropucha");
    w.Item(kRope, "Lano");
    w.Item(kCrank, "Klika", false);
    w.Item(kLamp, "Lampa");
    SetTextRecord(w.specialUseTexts, kCrank - 1, "Cvak.");
    SetTextRecord(w.takeTexts, kRope - 1, "Mas lano.");
    for (int k = 0; k < kStones; ++k) {
        w.Item(static_cast<ItemNumber>(kFirstStone + k), StoneName(k));
        w.hero.carried[k] = static_cast<std::int16_t>(kFirstStone + k);
    }
    w.hero.location = 1;
    w.Intro("Vitej.");
    return w;
}

struct BenchGame : bench::BenchGame {
    BenchGame() : bench::BenchGame(BenchWorld()) {}
    // Runs the line and returns its time in milliseconds.
    double Run(const std::string& line) {
        const auto start = Clock::now();
        RunCommandLine(*game, line);
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    TakeBackHistory& History() { return game->world.history; }
};

void Expect(bool condition, const std::string& what) {
    if (!condition) throw std::runtime_error(what);
}

// The history's memory after fifty commands of one kind, each of which changed the world.
double KiBOfFifty(BenchGame& b, const std::vector<std::string>& lines) {
    b.History().Clear();
    for (std::size_t k = 0; k < TakeBackHistory::kDepth; ++k) b.Run(lines[k % lines.size()]);
    Expect(b.History().Depth() == TakeBackHistory::kDepth,
           "not every one of " + lines[0] + " was kept: " + std::to_string(b.History().Depth()));
    return static_cast<double>(b.History().HeldBytes()) / 1024.0;
}

// The median time of a move there and back, in microseconds.
double MicrosecondsAMove(BenchGame& b) {
    std::vector<double> times;
    for (int k = 0; k < 400; ++k) times.push_back(b.Run(k % 2 == 0 ? "s" : "j") * 1000.0);
    return Median(times);
}

}  // namespace

int main() {
    try {
        BenchGame b;
        const double moves = KiBOfFifty(b, {"s", "j"});
        const double takes = KiBOfFifty(b, {"seb lano", "pol lano"});
        const double rebuilds = KiBOfFifty(b, {"pou klika"});

        const double notedMove = MicrosecondsAMove(b);
        b.History().Keep(false);
        const double plainMove = MicrosecondsAMove(b);
        b.History().Keep(true);

        // A walk that leaves a stone in each of fifty places, then a death.
        b.Run("newgame");
        b.History().Clear();
        for (int k = 0; k < kStones; ++k) {
            b.Run("pol " + StoneName(k));
            b.Run("s");
        }
        const std::size_t beforeDeath = b.History().HeldBytes();
        const double death = b.Run("s");
        Expect(b.game->world.hero.location.Get() == 1, "the hero did not die");
        const double deathKiB = static_cast<double>(b.History().HeldBytes() - beforeDeath) / 1024.0;
        const double takeBack = b.Run("zpet");
        Expect(b.game->world.hero.location.Get() == kStones + 1, "the death was not taken back");
        const double allKiB = static_cast<double>(b.History().HeldBytes()) / 1024.0;
        const double newGame = b.Run("newgame");

        std::printf("a world of %d locations; fifty kept commands of each kind\n", kLocations);
        const double fixedKiB = static_cast<double>(TakeBackHistory::BeforeBytes()) / 1024.0;
        vartomel::bench::PrintFigures({
            {"fifty moves kept", moves, "KiB", "-", true},
            {"fifty takes and drops kept", takes, "KiB", "-", true},
            {"fifty rebuilds of the current location kept", rebuilds, "KiB", "<= 50 x 3 records",
             rebuilds <= 50.0 * 3 * sizeof(LocationRecord) / 1024.0},
            {"the death after fifty places changed (one command)", deathKiB, "KiB",
             "<= the 50 places' records", deathKiB <= 50.0 * sizeof(LocationRecord) / 1024.0},
            {"fifty commands of the walk, ZPĚT of the death done", allKiB, "KiB", "-", true},
            {"the copy each command is compared with (fixed)", fixedKiB, "KiB", "-", true},
            {"a move, noted for ZPĚT", notedMove, "us", "-", true},
            {"a move, not noted", plainMove, "us", "-", true},
            {"the death: compare and new game", death, "ms", "<= 3 x NEWGAME",
             death <= 3 * newGame},
            {"NEWGAME (nothing compared)", newGame, "ms", "-", true},
            {"ZPĚT of the death", takeBack, "ms", "-", true},
        });
    } catch (const std::exception& error) {
        std::fprintf(stderr, "the take-back benchmark failed: %s\n", error.what());
        return 1;
    }
    return 0;
}

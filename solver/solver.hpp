#pragma once
// The solver: a breadth-first search over the positions a player can reach
// from a new game, each command run by the real game. From every position it
// tries every command that can change the world: the four moves; taking,
// examining, using and dropping every name in sight or carried (items and
// creatures); each verb of the location. A death and the ending end a line
// of play. Two positions are the same when the working location and creature
// files (with the location in memory laid over its record), the hero and the
// item table in memory (of which only the stage counters change, and of
// those only the ones that do more than choose a text count) are the same:
// nothing else a command leaves behind changes what a later command does
// (docs/solver.md).

#include <csignal>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "compile/world_files.hpp"
#include "solver/world_names.hpp"

namespace vartomel {

class PositionGraph;
struct SolveResult;

struct SolveOptions {
    // The search stops, cut, before it would hold more positions than this.
    std::size_t maxStates = 200'000;
    double seconds = 60;
    // Games run side by side, each on a thread of its own; the result is the
    // same for any number.
    std::size_t jobs = 1;
    // Stops at the first way to the ending found: the shortest one, but no
    // dead ends or unreachable content are told then.
    bool stopAtWin = false;
    // Checks after every command that the position was read right, by reading
    // the working files whole (for tests; slow).
    bool verifyStates = false;
    // Positions hold only the location records that can ever change
    // (solver/changing_records.hpp); off, they hold every record (for the
    // tests: the answers are the same).
    bool onlyChangingRecords = true;
    // The reductions of docs/solver.md, each applied where its condition
    // holds; switched off, the answers are the same (for the tests).
    // Lists kept sorted when no typed name fits two items.
    bool sortLists = true;
    // Where an item that nothing names lies tells no positions apart.
    bool inertItems = true;
    // The hero held by his zone and the free items by theirs (solver/zones.hpp).
    bool zones = true;
    // Positions the relaxed game proves lost are not expanded.
    bool proveLost = true;
    // Stage counters that only count the tries towards a death ride along
    // outside the key (solver/stage_slicing.hpp).
    bool killingStagesRideAlong = true;
    // Gives the results of commands already run from positions that agree
    // where the command reads, without running them again (the same search,
    // faster; off for the tests that compare the two).
    bool cacheCommands = true;
    // Set (non-zero) by a signal handler: the search stops as at its budget.
    const volatile std::sig_atomic_t* stop = nullptr;
    // Called once the result is whole, while the search's tables still
    // exist, with what it found (solver/position_graph.hpp): the replay
    // checks read it and add their faults to the result.
    std::function<void(const PositionGraph&, SolveResult&)> inspect;
};

// A line of play: the commands as a key script types them (UTF-8).
using CommandList = std::vector<std::string>;

// A command after which the game can no longer be won, where it was given,
// the shortest line of play that ends with it, and how many of the positions
// found began that way.
struct DeadEnd {
    std::string location;
    std::string command;
    CommandList commands;
    std::size_t states = 0;
};

// A command that kills the hero (or ends the run with a runtime error), and
// the shortest line of play that ends with it.
struct FatalCommand {
    std::string location;
    std::string command;
    CommandList commands;
    std::string error;  // the runtime error, for a failure
    std::string text;   // the first line of the death text, for a death
};

struct UnreachableContent {
    std::vector<std::string> locations, items, creatures, texts, triggers, reveals, dangers;
    bool Empty() const {
        return locations.empty() && items.empty() && creatures.empty() && texts.empty() &&
               triggers.empty() && reveals.empty() && dangers.empty();
    }
};

struct SolveResult {
    bool winnable = false;
    // Every position was explored: nothing was cut by the budget.
    bool complete = false;
    // The search stopped at its first way to the ending (stopAtWin).
    bool stoppedAtWin = false;
    // A signal stopped the search (SolveOptions::stop).
    bool interrupted = false;
    std::size_t states = 0;
    // Of them, those the relaxed game proved lost, which were not expanded
    // (solver/relaxed_model.hpp): what only lines of play already lost
    // reach or show (a death, a text, a place) was not seen.
    std::size_t provedLost = 0;
    std::size_t commandsRun = 0;
    double seconds = 0;
    // The process's peak resident memory when the search had ended
    // (solver/peak_memory.hpp).
    std::size_t memoryBytes = 0;
    // Positions that differed only in the order of items in a list were
    // taken as one (no typed name fits two items; solver/item_order.hpp).
    bool itemOrderIgnored = false;
    // The shortest line of play that reaches the ending; empty when none.
    CommandList winning;
    std::vector<DeadEnd> deadEnds;
    UnreachableContent unreachable;
    std::vector<FatalCommand> deaths;
    std::vector<FatalCommand> failures;
    // Solver faults: a line of play that did not replay on a new game as the
    // search found it (solver/line_walk.hpp), and what --verify found.
    std::vector<std::string> faults;
};

// Throws RuntimeError when the world cannot even start.
SolveResult Solve(const WorldFiles& world, const WorldNames& names, const SolveOptions& options);

}  // namespace vartomel

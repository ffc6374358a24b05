#pragma once
// The search checked on the real game (solve --verify): members of positions
// the search found, each a line of play from a new game (the first line the
// search found, and that line with a detour the search takes to change
// nothing: a command, or a command and its reverse, that leads back to the
// position it was typed in), replayed against the position's successors. After every
// command the position allows (every name with every item verb, the look,
// the place's verbs) each member must end the same way, be in the same
// position, and show the same messages (when the members' stage counters
// are the same: counters that only choose a text ride along outside the
// position), and that must be what the search recorded: the ending, a death
// or a runtime error, the position itself or one it lists after it; every
// position it lists must be met.
//
// A member is given as a line of play, so that a search that takes
// positions together in classes gives its classes' members the same way.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "compile/world_files.hpp"
#include "solver/position_graph.hpp"

namespace vartomel {

struct VerifyOptions {
    // Positions drawn at random among those explored.
    std::size_t positions = 16;
    // The draw's seed: the same seed draws the same positions.
    std::uint64_t seed = 1;
};

struct VerifyReport {
    std::size_t positions = 0, members = 0, commands = 0;
    std::vector<std::string> faults;
};

// The members of a position and what each command did from them, checked;
// the members are lines of play that the search takes to lead to it.
void VerifyPosition(const WorldFiles& world, const PositionGraph& graph, std::uint32_t position,
                    const std::vector<CommandList>& members, VerifyReport& report);

// A line to the position other than the first: the first with a detour
// (above), drawn with the seed; empty when none is found.
CommandList DetouredLine(const WorldFiles& world, const PositionGraph& graph,
                         std::uint32_t position, std::uint64_t& seed);

VerifyReport VerifyPositions(const WorldFiles& world, const PositionGraph& graph,
                             const VerifyOptions& options);

// "verify: 16 positions, 32 lines to them, 410 commands replayed, no fault".
std::string VerifySummary(const VerifyReport& report);

}  // namespace vartomel

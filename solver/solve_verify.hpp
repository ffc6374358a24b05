#pragma once
// The search checked on the real game (solve --verify): members of classes
// of positions the search found, each a line of play from a new game: the
// members the search tried the class's commands from (the first line to it,
// and with zones the hero walked to every place of his zone, and a free item
// brought to be examined there), and the first line with a detour that leads
// back to the same exact position (a command, or a command and its reverse).
// After every command a member allows (every name with every item verb, the
// look, the place's verbs; for a brought item its examination) the game
// must be where the search recorded: the ending, a death or a runtime error,
// a member of the class itself or of one it lists after it; every class it
// lists must be met. Members of the same exact position must end the same
// way, be in the same position, and show the same messages (when their
// stage counters are the same: counters that only choose a text ride along
// outside the position).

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
// the members are lines of play that the search takes to lead to it. Every
// class listed after it must be met when the members hold those the search
// tried its commands from (PositionGraph::Members), each followed along the
// positions it explored.
void VerifyPosition(const WorldFiles& world, const PositionGraph& graph, std::uint32_t position,
                    const std::vector<ClassMember>& members, VerifyReport& report);

// A line to the position other than the first: the first with a detour
// (above), drawn with the seed; empty when none is found.
CommandList DetouredLine(const WorldFiles& world, const PositionGraph& graph,
                         std::uint32_t position, std::uint64_t& seed);

VerifyReport VerifyPositions(const WorldFiles& world, const PositionGraph& graph,
                             const VerifyOptions& options);

// "verify: 16 positions, 32 lines to them, 410 commands replayed, no fault".
std::string VerifySummary(const VerifyReport& report);

}  // namespace vartomel

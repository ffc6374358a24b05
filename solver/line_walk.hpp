#pragma once
// The lines of play a search reports, replayed on a new game of the world
// (solver/line_replay.hpp) and followed along the positions the search
// found (solver/position_graph.hpp): after every command the game must be in
// the position before it or in one the search lists after that one, and the
// line must end as the report says. A winning line reaches the ending with
// its last command and not before; a dead end's line plays on to its end,
// from a position that could still be won to one that cannot; a death's line
// kills the hero with its last command, showing the death text; a runtime
// error's line ends in that error. Whatever does not is a solver fault.

#include <cstdint>
#include <string>
#include <vector>

#include "compile/world_files.hpp"
#include "solver/line_replay.hpp"
#include "solver/position_graph.hpp"

namespace vartomel {

// A line followed along the search's positions.
struct WalkedLine {
    // The positions the game was in: the new game's, then one after every
    // command that went on, as long as the search knew them.
    std::vector<std::uint32_t> positions;
    // The outcome of the last command run, and how many ran (the line stops
    // at a command that ends the game).
    CommandOutcome last;
    std::size_t run = 0;
    // Where the game left the search's positions; empty when it never did.
    std::string fault;
    // The fault is that the game went on from a position the search did not
    // explore (so the search tells nothing about where it went).
    bool beyond = false;
};

WalkedLine WalkLine(LineReplay& game, const PositionGraph& graph, const CommandList& line);

// Every line the result reports (the winning one, each dead end's, death's
// and runtime error's), walked; the faults, each naming its line.
std::vector<std::string> ReportedLineFaults(const WorldFiles& world, const PositionGraph& graph,
                                            const SolveResult& result);

}  // namespace vartomel

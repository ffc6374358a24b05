#pragma once
// Where a line of play leaves the hero after each command: the location,
// what the hero carries and how the command ended, by the source's ids. The
// studio replays the commands typed so far after every change of the world
// and compares the two traces, so that it can tell the author which command
// no longer does what it did.
//
// The commands run in the solver's game (solver/solver_game.hpp): each a
// typed line, every wait for a key answered with Enter. A death or the
// ending ends the trace, as the solver's game stops there.

#include <span>
#include <string>
#include <vector>

#include "compile/world_compiler.hpp"

namespace vartomel {

struct HeroStep {
    std::string location;
    std::vector<std::string> carried;
    // "" while the game goes on, else "death", "ending" or "error".
    std::string end;
};

// The hero of the new game, then a step for each command (UTF-8) until the
// game ends.
// Throws RuntimeError when the world cannot start.
std::vector<HeroStep> TraceHero(const CompiledWorld& world, std::span<const std::string> commands);

// [{"location", "carried": [...], "end"}, ...]
std::string HeroTraceJson(std::span<const HeroStep> steps);

}  // namespace vartomel

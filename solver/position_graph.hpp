#pragma once
// What a search found, as the replay checks read it (solver/line_walk.hpp,
// solver/solve_verify.hpp): the positions by number, the first line of play
// from a new game to each, what each command from an explored position led
// to, which positions can still reach the ending, and the key that tells
// positions apart, of a stored position and of a game in play. A replayed
// line is followed along it: after each command the game must be in the
// position itself or in one the search lists after it.
//
// Only the search's own file builds one (solver.cpp); a test may build a
// false one to see that the checks catch it.

#include <cstdint>
#include <vector>

#include "solver/solver.hpp"

namespace vartomel {

class SolverGame;

// What the commands of an explored position led to: the ending (by some
// command), a death or a runtime error, and the other positions (never the
// position itself), each once.
struct PositionSteps {
    bool ending = false;
    bool fatal = false;
    std::vector<std::uint32_t> to;
};

class PositionGraph {
  public:
    virtual ~PositionGraph() = default;
    // Positions 0 .. Count() - 1; 0 is the new game's.
    virtual std::uint32_t Count() const = 0;
    // Every command was tried from it.
    virtual bool Explored(std::uint32_t position) const = 0;
    // The ending can still be reached from it (an unexplored one may).
    virtual bool CanWin(std::uint32_t position) const = 0;
    virtual CommandList LineTo(std::uint32_t position) const = 0;
    virtual PositionSteps After(std::uint32_t position) const = 0;
    // The key of a stored position and of the position a game is in: equal
    // exactly when the search takes them as one.
    virtual std::vector<std::uint8_t> Key(std::uint32_t position) const = 0;
    virtual std::vector<std::uint8_t> KeyOf(SolverGame& game) const = 0;
};

}  // namespace vartomel

#pragma once
// What a search found, as the replay checks read it (solver/line_walk.hpp,
// solver/solve_verify.hpp): the positions by number, the first line of play
// from a new game to each, what each command from an explored position led
// to, which positions can still reach the ending, and the key that tells
// positions apart, of a stored position and of a game in play. A position of
// the graph is a class of positions (docs/solver.md, "Classes of
// positions"): its key is the class's, computed from a game as the search
// computes it from a row. A replayed line is followed along it: after each
// command the game must be in a member of the position itself or of one the
// search lists after it.
//
// Only the search's own file builds one (solver.cpp); a test may build a
// false one to see that the checks catch it.

#include <cstdint>
#include <vector>

#include "solver/solver.hpp"

namespace vartomel {

class SolverGame;

// A member of a class as the search tried its commands: a line of play from
// a new game to it and, when the search tried only some commands there, those.
struct ClassMember {
    CommandList line;
    std::vector<std::string> only;
};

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
    // The key of the exact position a game is in, as the search would hold
    // it as a row (the stage counters that only choose a text left out):
    // games with equal member keys do the same to every command.
    virtual std::vector<std::uint8_t> MemberKeyOf(SolverGame& game) const = 0;
    // The members the search tried the commands of the position from (the
    // first line to it first; with zones the hero walked to every other
    // place of his zone, and a free item brought to be examined there).
    virtual std::vector<ClassMember> Members(std::uint32_t position) const = 0;
};

}  // namespace vartomel

#pragma once
// The solver's findings, for a person (text) and for a program (one JSON
// object), and the winning line of play as a key script.

#include <ostream>
#include <string>

#include "solver/solver.hpp"

namespace vartomel {

void WriteSolveText(const SolveResult& result, const std::string& world, std::ostream& out);
void WriteSolveJson(const SolveResult& result, std::ostream& out);
// The winning commands, one a line, after a comment naming the world.
std::string WinningKeyScript(const SolveResult& result, const std::string& world);

}  // namespace vartomel

// vartomel-world: the world author's tool (authoring/world_tool.hpp).
//   vartomel-world build SOURCE -o DIR         compiles a world source
//   vartomel-world check SOURCE|DIR [--strict] checks a source or a world
//   vartomel-world decompile DIR -o SOURCE     writes a world back as a source
//   vartomel-world pack|unpack|demo DIR        packs, unpacks, writes the demo
//   vartomel-world solve SOURCE|DIR ...        plays every line of play (solver/solve_verb.hpp)
//   vartomel-world check SOURCE|DIR --solve    the check and then the solver
// A usage error exits with 2; a runtime error prints its message and exits
// with its number.

#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "app/program_errors.hpp"
#include "authoring/world_tool.hpp"
#include "solver/solve_verb.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return vartomel::RunReportingFailures("vartomel-world", [&] {
        const std::string verb = arguments.empty() ? std::string() : arguments[0];
        const auto rest = std::span(arguments).subspan(arguments.empty() ? 0 : 1);
        const int code = verb == "solve" ? vartomel::RunSolveVerb(rest, std::cout, std::cerr)
                         : verb == "check" && vartomel::ChecksWithSolve(rest)
                             ? vartomel::RunCheckWithSolve(rest, std::cout, std::cerr)
                             : vartomel::RunWorldTool(arguments, std::cout, std::cerr);
        std::cout.flush();
        return code;
    });
}

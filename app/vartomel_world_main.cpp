// vartomel-world: the world author's tool (authoring/world_tool.hpp).
//   vartomel-world build SOURCE -o DIR         compiles a world source
//   vartomel-world check SOURCE|DIR [--strict] checks a source or a world
//   vartomel-world decompile DIR -o SOURCE     writes a world back as a source
//   vartomel-world pack|unpack|demo DIR        packs, unpacks, writes the demo
//   vartomel-world solve SOURCE|DIR ...        plays every line of play (solver/solve_verb.hpp)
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
        const int code =
            !arguments.empty() && arguments[0] == "solve"
                ? vartomel::RunSolveVerb(std::span(arguments).subspan(1), std::cout, std::cerr)
                : vartomel::RunWorldTool(arguments, std::cout, std::cerr);
        std::cout.flush();
        return code;
    });
}

// vartomel-world: the world author's tool; its verbs are listed in
// app/world_tool_verbs.hpp and `vartomel-world --help` explains them. A usage
// error exits with 2; a runtime error prints its message and exits with its
// number.

#include <iostream>
#include <string>
#include <vector>

#include "app/program_errors.hpp"
#include "app/world_tool_verbs.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return vartomel::RunReportingFailures("vartomel-world", [&] {
        const int code = vartomel::RunVartomelWorld(arguments, std::cout, std::cerr);
        std::cout.flush();
        return code;
    });
}

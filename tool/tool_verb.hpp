#pragma once
// One verb of vartomel-world, as the tool's table of verbs holds it: its
// name, the arguments its usage line shows, a line for the overview, the
// text of VERB --help, and what it does. The verbs of the world-source
// toolchain are declared in tool/source_verbs.hpp, the player's in
// tool/player_verbs.hpp; tool/world_tool_verbs.hpp lists them all.

#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vartomel {

// The tool's exit codes: 0 done (check: clean, warnings allowed), 1 check
// --strict found warnings, a test failed or the output could not be written,
// 2 a usage error, a source error or a damaged world; a runtime error that is
// none of these propagates to main, which exits with its number.
inline constexpr int kToolDone = 0;
inline constexpr int kToolWarnings = 1;
inline constexpr int kToolOutputLost = 1;
inline constexpr int kToolErrors = 2;

struct ToolVerb {
    std::string_view name;
    std::string_view arguments;  // as the usage line shows them: "SOURCE -o DIR"
    std::string_view summary;    // the overview's line: "compile a source into ..."
    std::string_view help;       // the whole of VERB --help
    // The arguments after the verb; returns the exit code.
    int (*run)(std::span<const std::string> arguments, std::ostream& out, std::ostream& err);
};

// A usage error of a verb, saying what is wrong ("build needs -o DIR"); the
// tool prints it with the usage and exits with kToolErrors.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace vartomel

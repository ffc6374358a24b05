#pragma once
// vartomel-world, the world author's tool, as a function of its table of
// verbs, its arguments and two output streams, so that tests run it
// in-process as well as through the binary (tool/world_tool_verbs.hpp holds
// the table). Besides the verbs it answers --help, VERB --help, help VERB
// and --version. A usage error says what is wrong, prints the usage and
// exits with kToolErrors (2); so does an input the tool refuses to read.
// Whatever the verb, out is flushed at the end, and output that could not be
// written (a full disk at standard output) is said on err and fails the run
// (kToolOutputLost, 1).

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "tool/tool_verb.hpp"

namespace vartomel {

using ToolVerbs = std::span<const ToolVerb* const>;

int RunWorldTool(ToolVerbs verbs, const std::vector<std::string>& arguments, std::ostream& out,
                 std::ostream& err);

// The usage lines of every verb, for a usage error.
std::string WorldToolUsage(ToolVerbs verbs);

}  // namespace vartomel

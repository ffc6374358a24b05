#pragma once
// vartomel-world, the world author's tool, as a function of its arguments
// and two output streams, so that tests run it in-process as well as through
// the binary. Exit codes: 0 done (check: clean, warnings allowed), 1 check
// --strict found warnings, 2 a usage error, a source error or a damaged
// world; a runtime error that is none of these propagates to main.

#include <ostream>
#include <string>
#include <vector>

namespace vartomel {

inline constexpr int kToolDone = 0;
inline constexpr int kToolWarnings = 1;
inline constexpr int kToolErrors = 2;

int RunWorldTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace vartomel

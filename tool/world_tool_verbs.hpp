#pragma once
// The verbs of vartomel-world in the order its overview lists them: the
// world-source toolchain's (on source/, compile/, check/, views/), the player's (on player/) and
// the solver's (on solver/), the only ones that run the game; the solver's check is the toolchain's
// with --solve added. watch plays on the console the tool's main gives it (SetWatchConsole).
// The tool's main and the tests run this table.

#include <array>

#include "tool/player_verbs.hpp"
#include "tool/solve_verb.hpp"
#include "tool/source_verbs.hpp"
#include "tool/world_tool.hpp"

namespace vartomel {

inline const std::array<const ToolVerb*, 13> kWorldToolVerbs = {
    &kBuildVerb,  &kSolvingCheckVerb, &kDecompileVerb, &kMapVerb,     &kPlayVerb,
    &kTestVerb,   &kWatchVerb,        &kSolveVerb,     &kPublishVerb, &kPackVerb,
    &kUnpackVerb, &kDemoVerb,         &kSchemaVerb,
};

inline int RunVartomelWorld(const std::vector<std::string>& arguments, std::ostream& out,
                            std::ostream& err) {
    return RunWorldTool(kWorldToolVerbs, arguments, out, err);
}

}  // namespace vartomel

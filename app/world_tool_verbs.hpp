#pragma once
// The verbs of vartomel-world in the order its overview lists them: the
// world-source toolchain's (authoring/), the player's (player/) and the
// solver's (solver/), the only ones that run the game; the solver's check is
// authoring's with --solve added. The tool's main and the tests run this table.

#include <array>

#include "authoring/source_verbs.hpp"
#include "authoring/world_tool.hpp"
#include "player/player_verbs.hpp"
#include "solver/solve_verb.hpp"

namespace vartomel {

inline const std::array<const ToolVerb*, 11> kWorldToolVerbs = {
    &kBuildVerb, &kSolvingCheckVerb, &kDecompileVerb, &kMapVerb,  &kPlayVerb,   &kTestVerb,
    &kSolveVerb, &kPackVerb,         &kUnpackVerb,    &kDemoVerb, &kSchemaVerb,
};

inline int RunVartomelWorld(const std::vector<std::string>& arguments, std::ostream& out,
                            std::ostream& err) {
    return RunWorldTool(kWorldToolVerbs, arguments, out, err);
}

}  // namespace vartomel

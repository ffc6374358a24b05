#pragma once
// The verbs of vartomel-world in the order its overview lists them: the
// world-source toolchain's (authoring/) and the player's (player/), the only
// ones that run the game. The tool's main and the tests run this table.

#include <array>

#include "authoring/source_verbs.hpp"
#include "authoring/world_tool.hpp"
#include "player/player_verbs.hpp"

namespace vartomel {

inline const std::array<const ToolVerb*, 9> kWorldToolVerbs = {
    &kBuildVerb, &kCheckVerb, &kDecompileVerb, &kMapVerb,  &kPlayVerb,
    &kTestVerb,  &kPackVerb,  &kUnpackVerb,    &kDemoVerb,
};

inline int RunVartomelWorld(const std::vector<std::string>& arguments, std::ostream& out,
                            std::ostream& err) {
    return RunWorldTool(kWorldToolVerbs, arguments, out, err);
}

}  // namespace vartomel

#pragma once
// The verbs of vartomel-world that run the game: play (player/play_verb.cpp)
// and test (player/test_verb.cpp).

#include "tool/tool_verb.hpp"

namespace vartomel {

extern const ToolVerb kPlayVerb;
extern const ToolVerb kTestVerb;

}  // namespace vartomel

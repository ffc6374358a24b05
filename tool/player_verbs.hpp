#pragma once
// The verbs of vartomel-world that run the game: play (tool/play_verb.cpp)
// and test (tool/test_verb.cpp).

#include "tool/tool_verb.hpp"

namespace vartomel {

extern const ToolVerb kPlayVerb;
extern const ToolVerb kTestVerb;

}  // namespace vartomel

#pragma once
// The verbs of vartomel-world that run the game: play (tool/play_verb.cpp),
// test (tool/test_verb.cpp) and watch (tool/watch_verb.cpp).

#include <functional>
#include <memory>

#include "platform/console.hpp"
#include "tool/tool_verb.hpp"

namespace vartomel {

extern const ToolVerb kPlayVerb;
extern const ToolVerb kTestVerb;
extern const ToolVerb kWatchVerb;

// The console watch plays the game on: the tool's main gives the
// terminal's, which no layer of the tool links. Without one, watch says it
// has no terminal.
void SetWatchConsole(std::function<std::unique_ptr<Console>()> make);

}  // namespace vartomel

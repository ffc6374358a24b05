#pragma once
// The verbs of the world-source toolchain, one file each
// (tool/NAME_verb.cpp). None of them runs the game: publish writes the page
// that plays it.

#include "tool/tool_verb.hpp"

namespace vartomel {

extern const ToolVerb kBuildVerb;
extern const ToolVerb kCheckVerb;
extern const ToolVerb kDecompileVerb;
extern const ToolVerb kMapVerb;
extern const ToolVerb kPackVerb;
extern const ToolVerb kUnpackVerb;
extern const ToolVerb kDemoVerb;
extern const ToolVerb kSchemaVerb;
extern const ToolVerb kPublishVerb;

}  // namespace vartomel

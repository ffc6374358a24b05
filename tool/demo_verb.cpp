// vartomel-world demo DIR: write a tiny built-in sample world into DIR.

#include <filesystem>

#include "compile/demo_world.hpp"
#include "compile/packed_world.hpp"
#include "compile/world_manifest.hpp"
#include "tool/source_verbs.hpp"
#include "tool/verb_arguments.hpp"
#include "tool/verb_support.hpp"

namespace vartomel {

namespace {

constexpr ArgumentRules kRules{"demo", "DIR", {}};

int RunDemo(std::span<const std::string> given, std::ostream& out, std::ostream& err) {
    const VerbArguments parsed = ParseVerbArguments(given, kRules);
    (void)out;
    FileLock playing;
    if (!KeepGamesOut(playing, parsed.operand, "writing the demo", err)) return kToolErrors;
    const std::string dir = WithSeparator(parsed.operand);
    // The demo goes into a folder of its own, made when it is missing.
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    const WorldFiles world = DemoWorld();
    WritePackedWorld(world, dir, DemoLogo());
    WriteHelpText(dir, DemoHelp());
    WriteWorldManifest(dir, "", world);
    return kToolDone;
}

}  // namespace

extern const ToolVerb kDemoVerb = {
    "demo",
    "DIR",
    "write a tiny built-in sample world into DIR",
    "usage: vartomel-world demo DIR\n"
    "\n"
    "Writes a tiny built-in sample world into DIR, packed, with its logo and\n"
    "world.json (the web page's list of its files); a saved position in DIR is\n"
    "left alone; a DIR a game is playing in is refused (exit 2). (The demo that\n"
    "scripts/play plays is built from the source folder worlds/demo.)\n",
    RunDemo,
};

}  // namespace vartomel

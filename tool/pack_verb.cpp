// vartomel-world pack DIR: pack the 13 plain world files of DIR.

#include "compile/plain_world_files.hpp"
#include "tool/source_verbs.hpp"
#include "tool/verb_arguments.hpp"
#include "tool/verb_support.hpp"

namespace vartomel {

namespace {

constexpr ArgumentRules kRules{"pack", "DIR", {}};

int RunPack(std::span<const std::string> given, std::ostream& out, std::ostream& err) {
    const VerbArguments parsed = ParseVerbArguments(given, kRules);
    // A game playing in the folder starts from its packed files: they are not
    // replaced under it.
    FileLock playing;
    if (!KeepGamesOut(playing, parsed.operand, "packing the world", err)) return kToolErrors;
    return PackWorldFolder(parsed.operand, out, err);
}

}  // namespace

extern const ToolVerb kPackVerb = {
    "pack",
    "DIR",
    "pack the 13 plain world files of DIR",
    "usage: vartomel-world pack DIR\n"
    "\n"
    "Packs the 13 plain world files DIR/*.dta into DIR/*.kpf and a new\n"
    "DIR/data.cfg, and writes DIR/world.json anew (the web page's list of the\n"
    "world's files), keeping its title. The plain files stay. A DIR a game is\n"
    "playing in is refused (exit 2).\n",
    RunPack,
};

}  // namespace vartomel

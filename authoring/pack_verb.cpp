// vartomel-world pack DIR: pack the 13 plain world files of DIR.

#include "authoring/plain_world_files.hpp"
#include "authoring/source_verbs.hpp"
#include "authoring/verb_arguments.hpp"

namespace vartomel {

namespace {

constexpr ArgumentRules kRules{"pack", "DIR", {}};

// Parses the operand by kRules and hands it on; the exit code is PackWorldFolder's own, 0 or 2.
int RunPack(std::span<const std::string> given, std::ostream& out, std::ostream& err) {
    const VerbArguments parsed = ParseVerbArguments(given, kRules);
    return PackWorldFolder(parsed.operand, out, err);
}

}  // namespace

// A const at namespace scope is local to its file unless declared extern, so without the word no
// other file could link to this verb.
extern const ToolVerb kPackVerb = {
    "pack",
    "DIR",
    "pack the 13 plain world files of DIR",
    "usage: vartomel-world pack DIR\n"
    "\n"
    "Packs the 13 plain world files DIR/*.dta into DIR/*.kpf and a new\n"
    "DIR/data.cfg. The plain files stay.\n",
    RunPack,
};

}  // namespace vartomel

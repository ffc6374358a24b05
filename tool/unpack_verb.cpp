// vartomel-world unpack DIR: unpack them again; the packed files stay.

#include "compile/plain_world_files.hpp"
#include "tool/source_verbs.hpp"
#include "tool/verb_arguments.hpp"
#include "tool/verb_support.hpp"

namespace vartomel {

namespace {

constexpr ArgumentRules kRules{"unpack", "DIR", {}};

int RunUnpack(std::span<const std::string> given, std::ostream& out, std::ostream& err) {
    const VerbArguments parsed = ParseVerbArguments(given, kRules);
    // A game playing in the folder plays in its plain files: they are not
    // written under it.
    FileLock playing;
    if (!KeepGamesOut(playing, parsed.operand, "unpacking the world", err)) return kToolErrors;
    return UnpackWorldFolder(parsed.operand, out, err);
}

}  // namespace

extern const ToolVerb kUnpackVerb = {
    "unpack",
    "DIR",
    "unpack them again; the packed files stay",
    "usage: vartomel-world unpack DIR\n"
    "\n"
    "Rebuilds the 13 plain world files DIR/*.dta from DIR/*.kpf and\n"
    "DIR/data.cfg. The packed files stay. A DIR a game is playing in is refused\n"
    "(exit 2).\n",
    RunUnpack,
};

}  // namespace vartomel

// vartomel-world check SOURCE|DIR [--strict]: check a source or a world against every rule.

#include <filesystem>
#include <string>

#include "check/world_check.hpp"
#include "compile/world_compiler.hpp"
#include "compile/world_folder.hpp"
#include "source/source_reader.hpp"
#include "tool/source_verbs.hpp"
#include "tool/verb_arguments.hpp"
#include "tool/verb_support.hpp"

namespace vartomel {

namespace {

constexpr OptionRule kOptions[] = {{"--strict", "", false}};
constexpr ArgumentRules kRules{"check", "SOURCE|DIR", kOptions};

int Check(const VerbArguments& arguments, std::ostream& out) {
    MessageLog log;
    std::string folder = arguments.operand;
    std::error_code error;
    if (std::filesystem::is_regular_file(folder, error) && folder.ends_with(".yaml")) {
        // world.yaml named itself: its folder is the source.
        const std::filesystem::path parent = std::filesystem::path(folder).parent_path();
        folder = parent.empty() ? std::filesystem::path(".").string() : parent.string();
    }
    if (IsSourceFolder(folder)) {
        try {
            const SourceWorld source = ReadWorldSource(folder, log);
            const CompiledWorld compiled = CompileWorld(source, log, true);
            if (!log.HasErrors()) CheckSourceWorld(source, compiled, log);
        } catch (const SourceStop&) {
        }
    } else {
        const WorldFolder world = ReadWorldFolder(folder, log);
        if (world.readable)
            CheckWorld({.files = world.files,
                        .help = world.help,
                        .logo = world.logo,
                        .closing = world.closing,
                        .dir = WithSeparator(folder),
                        .packed = world.packed,
                        .texts = world.texts},
                       log);
    }
    out << log.Report();
    if (log.ErrorCount() == 0 && log.WarningCount() == 0) {
        out << "check: " << folder << " is clean\n";
    } else {
        out << "check: " << log.ErrorCount() << (log.ErrorCount() == 1 ? " error, " : " errors, ")
            << log.WarningCount() << (log.WarningCount() == 1 ? " warning\n" : " warnings\n");
    }
    if (log.HasErrors()) return kToolErrors;
    return arguments.Has("--strict") && log.WarningCount() > 0 ? kToolWarnings : kToolDone;
}

int RunCheck(std::span<const std::string> given, std::ostream& out, std::ostream& err) {
    (void)err;
    return Check(ParseVerbArguments(given, kRules), out);
}

}  // namespace

extern const ToolVerb kCheckVerb = {
    "check",
    "SOURCE|DIR [--strict]",
    "check a source or a world against every rule",
    "usage: vartomel-world check SOURCE|DIR [--strict]\n"
    "\n"
    "Checks a world source folder, or a packed or plain world in DIR, against\n"
    "every rule the game relies on: list capacities, name and text lengths,\n"
    "staged texts, exits, triggers, templates, item and text numbers, creatures,\n"
    "whole records in every file, the help text and the logo. Warnings tell of\n"
    "locations nothing reaches, items that never come into play, a world\n"
    "without a way out, closing lines beyond what the game shows.\n"
    "\n"
    "Exit code 0 when there is no error (warnings allowed), 1 when --strict is\n"
    "given and there are warnings, 2 for errors.\n",
    RunCheck,
};

}  // namespace vartomel

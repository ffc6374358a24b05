// vartomel-world play DIR --keys SCRIPT [--from LOCATION] [--with ITEM,...]
// [--expect-ending] [--screen]: the headless player from the command line
// (docs/headless-player.md).

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>

#include "platform/runtime_error.hpp"
#include "platform/scratch_folder.hpp"
#include "player/headless_player.hpp"
#include "source/input_file.hpp"
#include "source/source_reader.hpp"
#include "source/stop_signals.hpp"
#include "tool/player_verbs.hpp"
#include "tool/source_verbs.hpp"
#include "tool/verb_arguments.hpp"

namespace vartomel {

namespace {

constexpr int kEndingNotReached = 1;

// A folder that holds world.yaml is a source; anything else a built world.
bool IsSourceFolder(const std::string& folder) {
    std::error_code error;
    return std::filesystem::is_regular_file(JoinPath(folder, kWorldSourceFile), error);
}

constexpr OptionRule kOptions[] = {{"--keys", "SCRIPT", true},
                                   {"--from", "LOCATION", false},
                                   {"--with", "ITEM,...", false},
                                   {"--expect-ending", "", false},
                                   {"--screen", "", false}};
constexpr ArgumentRules kRules{"play", "DIR", kOptions};

// The start the command line gives, over the one the script's first line
// gives: --from and --with each replace what the script says of theirs.
ScriptStart GivenStart(const VerbArguments& arguments, const std::string& script) {
    ScriptStart start = ParseScriptStart(script);
    if (arguments.Has("--from")) start.from = arguments.Value("--from");
    if (arguments.Has("--with")) {
        start.with.emplace();
        const std::string list = arguments.Value("--with");
        for (std::size_t at = 0; at <= list.size();) {
            const std::size_t comma = std::min(list.find(',', at), list.size());
            const std::string item = list.substr(at, comma - at);
            if (!item.empty()) start.with->push_back(item);
            at = comma + 1;
        }
    }
    return start;
}

int Play(std::span<const std::string> given, std::ostream& out, std::ostream& err) {
    const VerbArguments arguments = ParseVerbArguments(given, kRules);
    const std::string scriptPath = arguments.Value("--keys");
    std::string script;
    try {
        script = ReadInputFile(scriptPath, kMostKeyScriptBytes);
    } catch (const RuntimeError& missing) {
        err << "vartomel-world: cannot read the key script " << scriptPath << ": "
            << (missing.Number() == kPathNotFound ? "a folder on its path is not there"
                                                  : "there is no such file")
            << "\n";
        return kToolErrors;
    } catch (const InputRefused& refused) {
        err << "vartomel-world: the key script " << refused.what() << "\n";
        return kToolErrors;
    }

    HeadlessResult result;
    // The copy of the world the game plays in, and a source's built world,
    // are removed however the play ends, before a signal is sent on.
    const StopSignals signals;
    try {
        std::optional<ScratchFolder> built;
        std::string world = arguments.operand;
        WorldIds ids;
        // A source is built first, into a folder of its own, and named by its ids.
        if (IsSourceFolder(arguments.operand)) {
            built.emplace("build", "the world");
            world = built->Dir() + "world";
            std::ostringstream said;
            const std::string buildArguments[] = {"-o", world, std::string(kEndOfOptions),
                                                  arguments.operand};
            if (const int code =
                    kBuildVerb.run(std::span<const std::string>(buildArguments), said, err);
                code != kToolDone)
                return code;
            ids = SourceIds(arguments.operand);
        }
        const StartPoint start = ResolveStart(GivenStart(arguments, script), ids);
        result = PlayHeadless(world, script, signals.Flag(), start);
    } catch (const KeyScriptError& error) {
        err << "vartomel-world: " << scriptPath << ": " << error.what() << "\n";
        return kToolErrors;
    } catch (const StartPointError& error) {
        err << "vartomel-world: the game cannot begin there: " << error.what() << "\n";
        return kToolErrors;
    }
    out << result.transcript;
    if (arguments.Has("--screen")) out << result.screen;
    out.flush();
    signals.Resend();
    if (result.errorNumber != 0) {
        err << "vartomel-world: " << result.error << "\n";
        return result.errorNumber;
    }
    if (arguments.Has("--expect-ending") && !result.endingReached) {
        err << "vartomel-world: the script did not reach the world's ending\n";
        return kEndingNotReached;
    }
    return kToolDone;
}

}  // namespace

extern const ToolVerb kPlayVerb = {
    "play",
    "DIR --keys SCRIPT [--from LOCATION] [--with ITEM,...] [--expect-ending] [--screen]",
    "play a world from a key script, no terminal",
    "usage: vartomel-world play DIR --keys SCRIPT [--from LOCATION] [--with ITEM,...]\n"
    "                           [--expect-ending] [--screen]\n"
    "\n"
    "Plays the world built in DIR, or the world source DIR built first, with the\n"
    "game itself, without a terminal: the keys come from SCRIPT, one command a\n"
    "line, or a line of keys such as <F2> or <Up> <Enter>; every wait for any key\n"
    "is answered with Enter unless the next line names keys. Prints what the game\n"
    "shows as a transcript: each line of the script after \"> \", the lines of the\n"
    "message panel, and the prompts of the CPU panel after \"[CPU] \". DIR is not\n"
    "changed.\n"
    "\n"
    "  --from LOCATION  begin the game at LOCATION instead of the world's start\n"
    "  --with ITEM,...  the hero carries these items instead of the start's\n"
    "  --expect-ending  exit 0 only when the ending is reached, 1 otherwise\n"
    "  --screen         print the last screen after the transcript\n"
    "\n"
    "LOCATION and ITEM are ids of a source, or numbers. The items are taken out\n"
    "of every place that lists them; the start's dangers and barriers are not\n"
    "applied, and a death or NEWGAME begins at the world's own start. A script's\n"
    "first line \"#! from: LOCATION with: ITEM,ITEM\" says the same; --from and\n"
    "--with replace what it says.\n"
    "\n"
    "A script that cannot be read, or a start the world does not have, exits 2; a\n"
    "runtime error of the game exits with its number, after the transcript up to\n"
    "it.\n",
    Play,
};

}  // namespace vartomel

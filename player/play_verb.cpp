// vartomel-world play DIR --keys SCRIPT [--expect-ending] [--screen]: the
// headless player from the command line (docs/headless-player.md).

#include "authoring/input_file.hpp"
#include "authoring/stop_signals.hpp"
#include "authoring/verb_arguments.hpp"
#include "platform/runtime_error.hpp"
#include "player/headless_player.hpp"
#include "player/player_verbs.hpp"

namespace vartomel {

namespace {

// Returned only under --expect-ending, when the run had no runtime error.
constexpr int kEndingNotReached = 1;

constexpr OptionRule kOptions[] = {
    {"--keys", "SCRIPT", true}, {"--expect-ending", "", false}, {"--screen", "", false}};
constexpr ArgumentRules kRules{"play", "DIR", kOptions};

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
    // The copy of the world the game plays in is removed however the play ends.
    const StopSignals signals;
    try {
        result = PlayHeadless(arguments.operand, script, signals.Flag());
    } catch (const KeyScriptError& error) {
        err << "vartomel-world: " << scriptPath << ": " << error.what() << "\n";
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

// A const object is private to its file by default; extern gives it the linkage other files need
// to use it.
extern const ToolVerb kPlayVerb = {
    "play",
    "DIR --keys SCRIPT [--expect-ending] [--screen]",
    "play a built world from a key script, no terminal",
    "usage: vartomel-world play DIR --keys SCRIPT [--expect-ending] [--screen]\n"
    "\n"
    "Plays the world built in DIR with the game itself, without a terminal: the\n"
    "keys come from SCRIPT, one command a line, or a line of keys such as\n"
    "<F2> or <Up> <Enter>; every wait for any key is answered with Enter unless\n"
    "the next line names keys. Prints what the game shows as a transcript: each\n"
    "line of the script after \"> \", the lines of the message panel, and the\n"
    "prompts of the CPU panel after \"[CPU] \". DIR is not changed.\n"
    "\n"
    "  --expect-ending  exit 0 only when the ending is reached, 1 otherwise\n"
    "  --screen         print the last screen after the transcript\n"
    "\n"
    "A script that cannot be read exits 2; a runtime error of the game exits with\n"
    "its number, after the transcript up to it.\n",
    Play,
};

}  // namespace vartomel

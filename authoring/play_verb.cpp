/*
 * Runs a scripted game from command-line arguments and turns the outcome into an exit code. The
 * arguments are checked first, then the key script is read, and only then is the world played, so
 * a bad call or an unreadable script costs no play. The transcript goes out before the result's
 * error number is looked at, so it is printed for a play that ended in a runtime error too.
 */
#include "authoring/play_verb.hpp"

#include "authoring/headless_player.hpp"
#include "authoring/input_file.hpp"
#include "authoring/stop_signals.hpp"
#include "platform/runtime_error.hpp"

namespace vartomel {

namespace {

constexpr int kPlayDone = 0;
constexpr int kEndingNotReached = 1;
constexpr int kPlayUsageError = 2;

}  // namespace

int RunPlayVerb(std::span<const std::string> arguments, std::ostream& out, std::ostream& err) {
    std::string dir, scriptPath;
    bool expectEnding = false, screen = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // --keys takes the next argument as its value and counts once: as the last argument, or
        // given again, it falls through to the usage error.
        if (argument == "--keys" && i + 1 < arguments.size() && scriptPath.empty()) {
            scriptPath = arguments[++i];
        } else if (argument == "--expect-ending") {
            expectEnding = true;
        } else if (argument == "--screen") {
            screen = true;
        } else if (!argument.empty() && argument[0] != '-' && dir.empty()) {
            dir = argument;
        } else {
            err << kPlayUsage;
            return kPlayUsageError;
        }
    }
    if (dir.empty() || scriptPath.empty()) {
        err << kPlayUsage;
        return kPlayUsageError;
    }
    std::string script;
    try {
        script = ReadInputFile(scriptPath, kMostKeyScriptBytes);
    } catch (const RuntimeError&) {
        err << "vartomel-world: cannot read the key script " << scriptPath
            << ": there is no such file\n";
        return kPlayUsageError;
    } catch (const InputRefused& refused) {
        err << "vartomel-world: the key script " << refused.what() << "\n";
        return kPlayUsageError;
    }

    HeadlessResult result;
    // The copy of the world the game plays in is removed however the play ends.
    const StopSignals signals;
    try {
        result = PlayHeadless(dir, script, signals.Flag());
    } catch (const KeyScriptError& error) {
        err << "vartomel-world: " << scriptPath << ": " << error.what() << "\n";
        return kPlayUsageError;
    }
    out << result.transcript;
    if (screen) out << result.screen;
    out.flush();
    // After the flush, so that the transcript is out before a stop signal that came during the
    // play is sent again.
    signals.Resend();
    // The game's own error number wins over a missed ending, which would give 1.
    if (result.errorNumber != 0) {
        err << "vartomel-world: " << result.error << "\n";
        return result.errorNumber;
    }
    if (expectEnding && !result.endingReached) {
        err << "vartomel-world: the script did not reach the world's ending\n";
        return kEndingNotReached;
    }
    return kPlayDone;
}

}  // namespace vartomel

// vartomel-world watch SOURCE: the source played on the terminal, built
// again and the game restarted at the same point after every save of a
// source file (tool/watched_game.hpp).

#include <chrono>
#include <thread>

#include "source/stop_signals.hpp"
#include "tool/player_verbs.hpp"
#include "tool/verb_arguments.hpp"
#include "tool/watched_game.hpp"

namespace vartomel {

namespace {

constexpr ArgumentRules kRules{"watch", "SOURCE", {}};

std::function<std::unique_ptr<Console>()>& WatchConsole() {
    static std::function<std::unique_ptr<Console>()> make;
    return make;
}

int Watch(std::span<const std::string> given, std::ostream& out, std::ostream& err) {
    const VerbArguments arguments = ParseVerbArguments(given, kRules);
    // Ctrl-C while no game plays (the terminal's console takes it while one
    // does, and ends the game).
    const StopSignals signals;
    SystemTimeSource time;
    const WatchSetup setup{
        .source = arguments.operand,
        .console =
            [] {
                if (!WatchConsole()) throw std::runtime_error("this program has none");
                return WatchConsole()();
            },
        .time = &time,
        .pause =
            [&signals] {
                std::this_thread::sleep_for(std::chrono::milliseconds(kWatchLookMs));
                return signals.Caught() == 0;
            },
    };
    const int code = WatchSource(setup, out, err);
    out.flush();
    signals.Resend();
    return code;
}

}  // namespace

void SetWatchConsole(std::function<std::unique_ptr<Console>()> make) {
    WatchConsole() = std::move(make);
}

extern const ToolVerb kWatchVerb = {
    "watch",
    "SOURCE",
    "play a source on the terminal, restarted at the same point after each save",
    "usage: vartomel-world watch SOURCE\n"
    "\n"
    "Builds the world source SOURCE, as build does, into a temporary folder and\n"
    "plays it on the terminal, as vartomel does. While the game waits for a key,\n"
    "SOURCE's world.yaml, help.txt and logo.txt are looked at twice a second;\n"
    "when one was saved, the source is built again, and a world that builds\n"
    "ends the game and starts a new one, which the keys typed so far bring to\n"
    "the same point before the terminal's keys take over again (a wait for any\n"
    "key is answered with Enter unless a key other than Enter answered it, as\n"
    "play answers a key script). The last row says so until the next key.\n"
    "A source that does not build is said on the last row, with its first\n"
    "error, and the game plays on; its errors are printed when the watch ends.\n"
    "\n"
    "The watch ends with the game: END, the world's ending, or Ctrl-C. When the\n"
    "first build fails, the errors are printed and the source is looked at\n"
    "until a change builds; Ctrl-C ends the wait. Nothing is written outside the\n"
    "temporary folder; the saved positions of the game go with it.\n"
    "\n"
    "Exit code 0 when the game ended, 2 without a terminal or when the watch\n"
    "ended before the source built.\n",
    Watch,
};

}  // namespace vartomel

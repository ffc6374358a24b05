#pragma once
// vartomel-world watch as a function of its console: the world source is
// built and played, and while the game waits for a key the source files
// (world.yaml, help.txt, logo.txt) are looked at every kWatchLookMs; when
// one changed, the source is built again into a folder of its own. A world
// that builds ends the game in play (as END ends it) and starts a new one on
// it, which the keys typed so far, written down by KeyRecording, bring to the
// same point (KeyFeed answers its waits as the headless player would, no
// frame shown) before the player takes over. A source that does not build
// is said on the screen's last row, the game in play plays on, and the
// errors are printed when the watch ends. A first build that fails is
// printed and waited on, a look every pause, until a change builds.
//
// The watch ends with the game: the player's END or its ending, or the
// console's quit (Ctrl-C, a closed terminal). The console is given the
// closing lines only then.

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/clock.hpp"
#include "platform/console.hpp"

namespace vartomel {

// How often the source is looked at while the game waits for a key, and
// while a first build that failed waits for a fix.
inline constexpr int kWatchLookMs = 500;

struct WatchSetup {
    std::string source;
    // The console the game plays on, made once the world first builds (the
    // terminal's; throws std::runtime_error when there is none).
    std::function<std::unique_ptr<Console>()> console;
    TimeSource* time = nullptr;
    // Waits before the next look at a source that did not build; false when
    // the watch is to end instead (Ctrl-C).
    std::function<bool()> pause;
};

// The tool's exit code: 0 when the game ended, 2 when there was no console
// or the watch ended before the source ever built. A runtime error of the
// game propagates, after the console is given back.
int WatchSource(const WatchSetup& setup, std::ostream& out, std::ostream& err);

}  // namespace vartomel

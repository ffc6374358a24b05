#pragma once
// The headless player: the real engine played by a key script instead of a
// player, on the scripted screen model and a fake clock, with what the game
// says written down as a plain transcript.
//
// The script is fed as a player would type it. Where the game waits for any
// key (the logo, the intro, a pause, a death, the ending, the help, a
// refusal: every wait with the cursor hidden) it is answered with Enter,
// unless the script's next line is a line of keys, which then answers it; at
// the command prompt the next line is typed. So a walkthrough is just the
// commands a player types. A script that ends before the game does ends it as
// END does.
//
// The transcript, UTF-8, one entry a line:
//   > LINE        a line of the script, as the player starts to type it
//   TEXT          a line that scrolls into the message panel (trailing blanks dropped)
//   [CPU] TEXT    a one-line prompt or refusal of the CPU panel

#include <csignal>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "player/key_script.hpp"
#include "player/start_point.hpp"

namespace vartomel {

struct HeadlessResult {
    std::string transcript;
    // The last screen on which the game waited for a key, 50 lines of UTF-8
    // without trailing blanks.
    std::string screen;
    // The hero walked out of the world and the ending was shown.
    bool endingReached = false;
    // A runtime error that ended the run (0: none), and its message; the
    // transcript holds what the game showed up to it. The temporary
    // directory the world was played in is not named.
    int errorNumber = 0;
    std::string error;
};

// Plays the world whose files are in worldDir (a copy of them is played, in a
// temporary directory; worldDir is never changed). A runtime error of the
// game ends the run and is reported in the result; a script that cannot be
// read throws KeyScriptError before anything runs. When stop is given and
// becomes non-zero (a signal handler sets it), the game is ended at its next
// key wait as END ends it.
//
// A start given (player/start_point.hpp) begins the game there; one it
// cannot begin at throws StartPointError.
HeadlessResult PlayHeadless(const std::string& worldDir, std::string_view script,
                            const volatile std::sig_atomic_t* stop = nullptr,
                            const StartPoint& start = {});

// More waits for a key than any script needs: a world that keeps asking for
// keys without end is ended as END ends it after this many.
inline constexpr std::size_t kMostHeadlessWaits = 1'000'000;

// The same on a script already read, in dataDir itself (which ends in a path
// separator): the files there are the game's to change. A fuzz run, which
// must end each world quickly, passes a smaller bound on the waits.
HeadlessResult PlayHeadlessIn(const std::string& dataDir, const std::vector<ScriptLine>& script,
                              std::size_t mostWaits = kMostHeadlessWaits,
                              const volatile std::sig_atomic_t* stop = nullptr,
                              const StartPoint& start = {});

}  // namespace vartomel

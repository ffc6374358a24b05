#pragma once
// The steps every end-to-end test of the game takes in a real terminal: the
// terminal world's logo and intro passed, the main screen waited for.

#include <chrono>
#include <string>

#include "tests/support/pty_terminal.hpp"
#include "tests/support/terminal_world.hpp"

namespace vartomel::testing {

inline const std::string kStatusLine =
    "F1-Help F2-Save F3-Load F4-Poslední přík. Šipky-pos. před. PgUp,PgDw-pos. inv. ";
inline const std::string kWaitingText = "Čekám na rozkazy.";
inline const std::string kRefusal = "Sorry, ale tohle nechápu. Zmáčkni klávesu.";

// Lets the program finish drawing what it has started.
inline bool Settle(PtyTerminal& term) {
    return term.WaitQuiet(std::chrono::milliseconds(150));
}

// Waits for the logo and the intro and answers their prompts.
inline bool PassIntro(PtyTerminal& term) {
    if (!term.WaitForText(1, 50, kLogoPrompt) || !Settle(term)) return false;
    term.Press(PtyTerminal::Key::kEnter);
    if (!term.WaitForText(19, 2, kIntroPrompt) || !Settle(term)) return false;
    term.Press(PtyTerminal::Key::kEnter);
    return true;
}

inline bool WaitForMainScreen(PtyTerminal& term) {
    return term.WaitForText(1, 50, kStatusLine) && term.WaitForText(19, 2, kWaitingText) &&
           Settle(term);
}

}  // namespace vartomel::testing

// Signals from outside the game, in a real terminal: those that end the
// process give the terminal back before it ends by the signal, and a stop
// of either kind under an interactive shell, then `fg`, brings back the
// game's modes and its whole screen.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <termios.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_in_terminal.hpp"
#include "tests/support/pty_terminal.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/terminal_world.hpp"

namespace vartomel::testing {
namespace {

using Key = PtyTerminal::Key;
// The game's own modes: keys one by one, unechoed, a carriage return kept.
bool InGameModes(const PtyTerminal& term) {
    const auto modes = term.Modes();
    return modes && (modes->c_lflag & (ICANON | ECHO)) == 0 && (modes->c_iflag & ICRNL) == 0;
}

// --- Signals that end the game --------------------------------------------

struct EndingCase {
    std::string name;
    int signal;
};

void PrintTo(const EndingCase& c, std::ostream* out) {
    *out << c.name;
}

// Every signal of signal(7) whose default action ends the process, but the
// quit signals (which end the game as END does), SIGKILL (which nothing
// catches) and SIGSEGV, SIGBUS and SIGFPE, whose action before the game's
// is the address sanitizer's in the test build, which reports them as a
// fault of its own instead of ending by them.
std::vector<EndingCase> EndingCases() {
    return {{"Sigpipe", SIGPIPE},   {"Sigusr1", SIGUSR1},     {"Sigusr2", SIGUSR2},
            {"Sigalrm", SIGALRM},   {"Sigvtalrm", SIGVTALRM}, {"Sigprof", SIGPROF},
            {"Sigxcpu", SIGXCPU},   {"Sigxfsz", SIGXFSZ},     {"Sigabrt", SIGABRT},
            {"Sigtrap", SIGTRAP},   {"Sigsys", SIGSYS},       {"Sigill", SIGILL},
            {"Sigio", SIGIO},       {"Sigpwr", SIGPWR},       {"Sigstkflt", SIGSTKFLT},
            {"Sigrtmin", SIGRTMIN}, {"Sigrtmax", SIGRTMAX}};
}

class EndingSignalInTerminal : public ::testing::TestWithParam<EndingCase> {
  protected:
    TempDir directory_;
};

// The game ends by the signal itself, as a caller expects of it, and the
// terminal is as it was before the game: line modes, the normal screen, the
// cursor shown, and the keypad mode and the scroll region put back.
TEST_P(EndingSignalInTerminal, GivesTheTerminalBackAndEndsByTheSignal) {
    const EndingCase& c = GetParam();
    WriteTerminalWorld(directory_.Path().string());
    PtyTerminal::Options options;
    options.program = VARTOMEL_BINARY;
    options.workingDirectory = directory_.Path().string();
    PtyTerminal term(options);
    ASSERT_TRUE(PassIntro(term)) << term.ScreenText();
    ASSERT_TRUE(WaitForMainScreen(term)) << term.ScreenText();
    // Looking around scrolls the message panel in its scroll region.
    term.Type("o");
    term.Press(Key::kEnter);
    ASSERT_TRUE(WaitForMainScreen(term)) << term.ScreenText();
    term.Type("seb");
    ASSERT_TRUE(term.WaitForText(3, 43, "seb")) << term.ScreenText();
    ASSERT_TRUE(InGameModes(term));

    term.Signal(c.signal);
    const auto status = term.WaitExit();
    EXPECT_FALSE(status.exited) << "exited with " << status.code;
    EXPECT_FALSE(status.timedOut);
    EXPECT_EQ(status.signal, c.signal);

    EXPECT_FALSE(term.AltScreenActive());
    EXPECT_TRUE(term.CursorVisible());
    const auto modes = term.Modes();
    ASSERT_TRUE(modes.has_value());
    EXPECT_EQ(modes->c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
    EXPECT_NE(modes->c_iflag & ICRNL, 0U);
    // What the handler sent, after the CAN that starts it (xterm's strings).
    const std::string& output = term.Output();
    const auto start = output.rfind('\x18');
    ASSERT_NE(start, std::string::npos) << "nothing was sent on the signal";
    const std::string restore = output.substr(start);
    for (const char* part : {"\x1b[1;50r", "\x1b[?1l", "\x1b[?1049l", "\x1b[?25h"})
        EXPECT_NE(restore.find(part), std::string::npos)
            << "no " << (part + 1) << " in what the signal sent";
}

INSTANTIATE_TEST_SUITE_P(Game, EndingSignalInTerminal, ::testing::ValuesIn(EndingCases()),
                         [](const ::testing::TestParamInfo<EndingCase>& param) {
                             return param.param.name;
                         });

// --- A stop, then `fg` ------------------------------------------------------

// The process id of the shell's child, the game.
std::optional<pid_t> ChildOf(pid_t parent) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (comm) state ppid ...; comm may hold spaces, so read after its ')'.
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent) return static_cast<pid_t>(std::stol(name));
    }
    return std::nullopt;
}

enum class Stop { kCtrlZ, kSigstop };

void PrintTo(Stop stop, std::ostream* out) {
    *out << (stop == Stop::kCtrlZ ? "Ctrl-Z" : "SIGSTOP");
}

class StoppedInTerminal : public ::testing::TestWithParam<Stop> {
  protected:
    TempDir directory_;
};

// The game is stopped under an interactive shell, the shell takes the
// terminal (its own modes, its lines drawn over the game's screen), and `fg`
// continues it: the game's modes are back, the whole screen is drawn again
// and keys reach the game.
TEST_P(StoppedInTerminal, FgBringsBackTheModesAndTheWholeScreen) {
    WriteTerminalWorld(directory_.Path().string());
    PtyTerminal::Options options;
    options.program = "/bin/bash";
    options.arguments = {"--norc", "--noprofile", "+o", "history", "-i"};
    options.workingDirectory = directory_.Path().string();
    options.environment = {{"PS1", "shell$ "}, {"HISTFILE", "/dev/null"}};
    PtyTerminal term(options);
    ASSERT_TRUE(term.WaitFor([&] { return term.Find("shell$").has_value(); })) << term.ScreenText();
    term.Type(VARTOMEL_BINARY);
    term.Press(Key::kEnter);
    ASSERT_TRUE(PassIntro(term)) << term.ScreenText();
    ASSERT_TRUE(WaitForMainScreen(term)) << term.ScreenText();
    const auto game = ChildOf(term.Pid());
    ASSERT_TRUE(game.has_value()) << "no game under the shell";

    if (GetParam() == Stop::kCtrlZ) {
        term.SendBytes("\x1a");
    } else {
        ASSERT_EQ(::kill(*game, SIGSTOP), 0);
    }
    ASSERT_TRUE(term.WaitFor([&] {
        return term.Find("Stopped").has_value() && term.Find("shell$").has_value();
    })) << term.ScreenText();
    ASSERT_TRUE(Settle(term));

    term.Type("fg");
    term.Press(Key::kEnter);
    ASSERT_TRUE(term.WaitFor([&] {
        return !term.Find("Stopped").has_value() && !term.Find("shell$").has_value() &&
               term.Text(1, 50, CodePointCount(kStatusLine)) == kStatusLine;
    })) << term.ScreenText();
    ASSERT_TRUE(Settle(term));
    EXPECT_TRUE(InGameModes(term));
    EXPECT_TRUE(term.AltScreenActive());
    EXPECT_EQ(term.Text(19, 2, CodePointCount(kWaitingText)), kWaitingText) << term.ScreenText();
    EXPECT_EQ(term.Text(2, 1, 14), " Můžež jít na ") << term.ScreenText();
    EXPECT_EQ(term.Cursor(), (PtyTerminal::Position{3, 43}));

    // Keys reach the game, unechoed, and it answers.
    term.Type("xyz");
    term.Press(Key::kEnter);
    ASSERT_TRUE(term.WaitForText(19, 2, kRefusal)) << term.ScreenText();
    term.Press(Key::kEnter);
    ASSERT_TRUE(WaitForMainScreen(term)) << term.ScreenText();
    EXPECT_FALSE(term.Find("xyz").has_value()) << term.ScreenText();

    term.Type("end");
    term.Press(Key::kEnter);
    ASSERT_TRUE(term.WaitFor([&] { return term.Find("shell$").has_value(); })) << term.ScreenText();
    term.Type("exit");
    term.Press(Key::kEnter);
    EXPECT_TRUE(term.WaitExit().exited);
}

INSTANTIATE_TEST_SUITE_P(Game, StoppedInTerminal, ::testing::Values(Stop::kCtrlZ, Stop::kSigstop),
                         [](const ::testing::TestParamInfo<Stop>& param) {
                             return std::string(param.param == Stop::kCtrlZ ? "CtrlZ" : "Sigstop");
                         });

}  // namespace
}  // namespace vartomel::testing

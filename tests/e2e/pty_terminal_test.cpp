// The pty harness itself, checked against small shell programs whose output
// is known exactly: if these fail, a failing game test says nothing.

#include "tests/support/pty_terminal.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.hpp"

namespace vartomel::testing {
namespace {

using Key = PtyTerminal::Key;
using std::chrono::milliseconds;

// Only builds the options; the program starts when a PtyTerminal is made from them. Tests that
// compare a full row count on the default 80 columns.
PtyTerminal::Options Shell(std::string script, int columns = 80, int rows = 50) {
    PtyTerminal::Options options;
    options.program = "/bin/sh";
    options.arguments = {"-c", std::move(script)};
    options.columns = columns;
    options.rows = rows;
    return options;
}

// One script draws seven neighbouring cells from column 5 of row 3, each styled differently. The
// escape sequence names the row first (3;5), while CellAt and Text take the column first (5, 3).
TEST(PtyTerminalScreen, CellsCarryCharacterColoursAndAttributes) {
    PtyTerminal term(Shell(
        R"(printf '\033[?1049h\033[3;5Hx\033[1;31mR\033[0;5;44mB\033[0;38;5;8;48;5;7mg\033[0;97;100mW\033[0m\342\225\224\304\215')"));
    const auto status = term.WaitExit();
    ASSERT_TRUE(status.exited) << term.ScreenText();
    EXPECT_EQ(status.code, 0);
    // The script never leaves the alternate screen, so it must still be active after the exit.
    EXPECT_TRUE(term.AltScreenActive());

    const auto x = term.CellAt(5, 3);
    EXPECT_EQ(x.codePoint, U'x');
    EXPECT_EQ(x.foreground, PtyTerminal::kDefaultColour);
    EXPECT_EQ(x.background, PtyTerminal::kDefaultColour);
    EXPECT_FALSE(x.bold);

    const auto red = term.CellAt(6, 3);
    EXPECT_EQ(red.text, "R");
    // Bold and colour are kept apart: 1;31 gives colour 1 plus the bold flag, not the bright
    // colour 9.
    EXPECT_EQ(red.foreground, 1);
    EXPECT_TRUE(red.bold);
    EXPECT_FALSE(red.blink);

    const auto blinking = term.CellAt(7, 3);
    EXPECT_EQ(blinking.text, "B");
    // The leading 0 in 0;5;44 clears the red and the bold of the cell before, so only blink and
    // the background remain.
    EXPECT_TRUE(blinking.blink);
    EXPECT_FALSE(blinking.bold);
    EXPECT_EQ(blinking.foreground, PtyTerminal::kDefaultColour);
    EXPECT_EQ(blinking.background, 4);

    const auto grey = term.CellAt(8, 3);
    EXPECT_EQ(grey.foreground, 8);
    EXPECT_EQ(grey.background, 7);

    const auto bright = term.CellAt(9, 3);
    // Codes 97 and 100 are the bright ranges, which start at 90 and 100 and map to colours 8 to
    // 15: 97 - 90 + 8 = 15 and 100 - 100 + 8 = 8.
    EXPECT_EQ(bright.foreground, 15);
    EXPECT_EQ(bright.background, 8);

    EXPECT_EQ(term.CellAt(10, 3).codePoint, U'\u2554');
    EXPECT_EQ(term.CellAt(11, 3).text, "č");
    // The length counts cells, not bytes: these 7 characters take 10 bytes in UTF-8.
    EXPECT_EQ(term.Text(5, 3, 7), "xRBgW╔č");
    // 4 blanks, 7 characters and 69 blanks fill the 80 columns.
    EXPECT_EQ(term.RowText(3), "    xRBgW╔č" + std::string(69, ' '));
    EXPECT_EQ(term.Find("W╔č"), (PtyTerminal::Position{9, 3}));
    EXPECT_FALSE(term.Find("xyz").has_value());
    // Seven cells written from column 5 leave the cursor at 5 + 7 = 12.
    EXPECT_EQ(term.Cursor(), (PtyTerminal::Position{12, 3}));
    EXPECT_EQ(term.CellAt(81, 3).text, " ") << "outside the screen reads as a blank";
}

TEST(PtyTerminalScreen, TracksCursorVisibilityAndTheAlternateScreen) {
    // The read holds the program on the alternate screen until the test presses Enter, so both
    // states can be checked without a race.
    PtyTerminal term(Shell(
        R"(printf 'normal'; printf '\033[?1049h\033[H\033[?25lalt'; read line; printf '\033[?1049l\033[?25h')"));
    ASSERT_TRUE(term.WaitForText(1, 1, "alt")) << term.ScreenText();
    EXPECT_TRUE(term.AltScreenActive());
    EXPECT_FALSE(term.CursorVisible());
    term.Press(Key::kEnter);
    EXPECT_EQ(term.WaitExit().code, 0);
    EXPECT_FALSE(term.AltScreenActive());
    EXPECT_TRUE(term.CursorVisible());
    EXPECT_EQ(term.Text(1, 1, 6), "normal") << "the normal screen comes back as it was";
}

TEST(PtyTerminalScreen, CountsWholeScreenScrollsButNotRegionScrolls) {
    // Twelve lines go to a screen of ten rows. The first nine line breaks only move the cursor
    // down to row 10, and the last three scroll, so 0, 1 and 2 are lost and "3" is on top. The two
    // line breaks at the bottom of region 2 to 5 then scroll only that region and must not be
    // counted.
    PtyTerminal term(Shell(
        R"(i=0; while [ $i -lt 12 ]; do echo $i; i=$((i+1)); done; printf '\033[2;5r\033[5;1H\n\n\033[r')",
        80, 10));
    term.WaitExit();
    EXPECT_EQ(term.ScrolledLines(), 3) << term.ScreenText();
    EXPECT_EQ(term.Text(1, 1, 1), "3");
}

TEST(PtyTerminalOutput, CountsEveryByteTheProgramWrites) {
    PtyTerminal term(Shell("printf '12345'; read line; printf 'ab\\n'"));
    ASSERT_TRUE(term.WaitForText(1, 1, "12345"));
    // The program is blocked in read here, so the count cannot grow before the reset.
    EXPECT_EQ(term.BytesWritten(), 5u);
    term.ResetByteCount();
    EXPECT_EQ(term.BytesWritten(), 0u);
    term.Type("q");
    term.Press(Key::kEnter);
    term.WaitExit();
    // The echo of "q" and Enter by the tty (q CR LF), then "ab" CR LF.
    EXPECT_EQ(term.BytesWritten(), 7u) << term.Output();
    // Resetting the count does not drop the collected output; the first five bytes are still
    // there.
    EXPECT_EQ(term.Output().substr(0, 5), "12345");
}

// A program that switches the tty to raw mode, says "ready", and prints in
// hex the bytes the next keys send.
std::string KeyBytes(int count) {
    // The count must equal the number of bytes the keys send, because dd waits until it has them
    // all. Raw mode is set before "ready" is printed, so a test that waits for that word knows its
    // keys will arrive unchanged. The closing stty also gives the script its exit code.
    return "stty raw -echo; printf ready; dd bs=1 count=" + std::to_string(count) +
           " 2>/dev/null | od -An -tx1 | tr -d '\\n'; stty sane";
}

TEST(PtyTerminalInput, EncodesKeysAsTheTerminalDoes) {
    struct Case {
        const char* name;
        void (*send)(PtyTerminal&);
        int bytes;
        const char* hex;
    };
    const Case cases[] = {
        {"text", [](PtyTerminal& t) { t.Type("seb lano"); }, 8, "73 65 62 20 6c 61 6e 6f"},
        {"czech letter", [](PtyTerminal& t) { t.Type("č"); }, 2, "c4 8d"},
        {"enter", [](PtyTerminal& t) { t.Press(Key::kEnter); }, 1, "0d"},
        {"escape", [](PtyTerminal& t) { t.Press(Key::kEscape); }, 1, "1b"},
        {"backspace", [](PtyTerminal& t) { t.Press(Key::kBackspace); }, 1, "7f"},
        {"tab", [](PtyTerminal& t) { t.Press(Key::kTab); }, 1, "09"},
        {"up", [](PtyTerminal& t) { t.Press(Key::kUp); }, 3, "1b 5b 41"},
        {"left", [](PtyTerminal& t) { t.Press(Key::kLeft); }, 3, "1b 5b 44"},
        {"page down", [](PtyTerminal& t) { t.Press(Key::kPageDown); }, 4, "1b 5b 36 7e"},
        {"delete", [](PtyTerminal& t) { t.Press(Key::kDelete); }, 4, "1b 5b 33 7e"},
        {"f1", [](PtyTerminal& t) { t.Press(Key::kF1); }, 3, "1b 4f 50"},
        {"f4", [](PtyTerminal& t) { t.Press(Key::kF4); }, 3, "1b 4f 53"},
        {"f5", [](PtyTerminal& t) { t.Press(Key::kF5); }, 5, "1b 5b 31 35 7e"},
        {"ctrl-c", [](PtyTerminal& t) { t.PressCtrlC(); }, 1, "03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtyTerminal term(Shell(KeyBytes(c.bytes)));
        ASSERT_TRUE(term.WaitForText(1, 1, "ready"));
        c.send(term);
        EXPECT_EQ(term.WaitExit().code, 0);
        EXPECT_EQ(term.Text(7, 1, CodePointCount(c.hex)), c.hex) << term.ScreenText();
    }
}

TEST(PtyTerminalInput, CursorKeysFollowTheApplicationMode) {
    // The mode switch is printed before "ready", so it is in force before a key is pressed. Up
    // then sends 1b 4f 41 instead of 1b 5b 41, and two keys of three bytes make the 6.
    PtyTerminal term(Shell("printf '\\033[?1h'; " + KeyBytes(6)));
    ASSERT_TRUE(term.WaitForText(1, 1, "ready"));
    term.Press(Key::kUp);
    term.Press(Key::kHome);
    term.WaitExit();
    EXPECT_EQ(term.Text(7, 1, 17), "1b 4f 41 1b 4f 48") << term.ScreenText();
}

TEST(PtyTerminalInput, AnswersCursorPositionQueries) {
    // The test sends nothing itself: the harness has to answer the query while it waits for the
    // exit. The reply, ESC [ 3 ; 5 R, is the six bytes dd reads, with the row before the column.
    PtyTerminal term(
        Shell("stty raw -echo; printf '\\033[3;5H\\033[6n'; dd bs=1 count=6 2>/dev/null | od -An "
              "-c; stty sane"));
    term.WaitExit();
    EXPECT_TRUE(term.Find("033   [   3   ;   5   R").has_value()) << term.ScreenText();
}

TEST(PtyTerminalProcess, ReportsExitCodesAndSignals) {
    {
        PtyTerminal term(Shell("exit 7"));
        const auto status = term.WaitExit();
        EXPECT_TRUE(status.exited);
        EXPECT_EQ(status.code, 7);
        EXPECT_FALSE(term.Running());
    }
    {
        // In the script $$ is the shell's own process, so it dies by the signal and has no exit
        // code.
        PtyTerminal term(Shell("kill -TERM $$"));
        const auto status = term.WaitExit();
        EXPECT_FALSE(status.exited);
        EXPECT_EQ(status.signal, SIGTERM);
    }
    {
        // Ctrl-C reaches the foreground program through the tty as SIGINT.
        PtyTerminal::Options options;
        options.program = "/bin/sleep";
        options.arguments = {"100"};
        PtyTerminal term(options);
        // sleep prints nothing that could be waited for, so a quiet spell gives it time to start.
        term.WaitQuiet(milliseconds(200));
        term.PressCtrlC();
        EXPECT_EQ(term.WaitExit().signal, SIGINT);
    }
    {
        PtyTerminal::Options options;
        options.program = "/nonexistent/program";
        PtyTerminal term(options);
        // A program that cannot be started shows up as an exit with code 127 and a message on the
        // screen, not as a failure of the constructor.
        EXPECT_EQ(term.WaitExit().code, 127);
        EXPECT_TRUE(term.Find("execve").has_value()) << term.ScreenText();
    }
}

TEST(PtyTerminalProcess, SignalsReachTheProgramItself) {
    // The shell runs a trap only after its current command ends, so the short sleeps keep the
    // reaction quick. "ready" comes after the trap is set; a signal sent earlier would simply kill
    // the shell.
    PtyTerminal term(
        Shell("trap 'echo caught; exit 3' TERM; echo ready; while :; do sleep 0.02; done"));
    ASSERT_TRUE(term.WaitForText(1, 1, "ready")) << term.ScreenText();
    term.Signal(SIGTERM);
    const auto status = term.WaitExit();
    EXPECT_TRUE(status.exited) << "signal " << status.signal;
    EXPECT_EQ(status.code, 3);
    EXPECT_EQ(term.Text(1, 2, 6), "caught") << term.ScreenText();
}

TEST(PtyTerminalProcess, ClosingTheTerminalHangsUpTheProgram) {
    const testing::TempDir temp;
    const std::string dir = temp.Path().string();
    ASSERT_FALSE(dir.empty());
    // The trap cannot print on the closed terminal; it leaves a file.
    auto options =
        Shell("trap 'echo hup > hung-up; exit 4' HUP; echo ready; while :; do sleep 0.02; done");
    // The script writes hung-up by a relative name, so this decides where the file lands.
    options.workingDirectory = dir;
    {
        PtyTerminal term(options);
        ASSERT_TRUE(term.WaitForText(1, 1, "ready")) << term.ScreenText();
        term.CloseMaster();
        // Typing into a closed terminal must be ignored and must not disturb the exit status
        // below.
        term.Type("ignored");
        const auto status = term.WaitExit();
        EXPECT_TRUE(status.exited) << "signal " << status.signal;
        EXPECT_EQ(status.code, 4);
        EXPECT_EQ(term.Text(1, 1, 5), "ready") << "the screen keeps what it showed";
        EXPECT_FALSE(term.WaitFor([] { return false; }, milliseconds(60000)))
            << "a closed terminal ends the wait";
    }
    EXPECT_TRUE(std::filesystem::exists(dir + "/hung-up"));
}

TEST(PtyTerminalProcess, KillsAProgramThatDoesNotEnd) {
    pid_t pid = 0;
    {
        // exec replaces the shell, so sleep runs under the process number just printed and no
        // second process is left.
        PtyTerminal term(Shell("echo $$; exec sleep 100"));
        // When its time runs out, WaitExit kills the program itself and reports both the timeout
        // and the signal.
        const auto status = term.WaitExit(milliseconds(300));
        EXPECT_TRUE(status.timedOut);
        EXPECT_EQ(status.signal, SIGKILL);
        EXPECT_FALSE(term.Running());
    }
    {
        PtyTerminal term(Shell("echo $$; exec sleep 100"));
        // The cursor reaches row 2 only after the line break, so the whole number is on the screen
        // before it is parsed.
        ASSERT_TRUE(term.WaitFor([&] { return term.Cursor().row == 2; }));
        pid = std::stoi(term.RowText(1));
        ASSERT_EQ(kill(pid, 0), 0);
    }
    // Signal 0 only asks whether the process exists. A killed child that nobody has reaped still
    // exists, so this also proves the reaping.
    EXPECT_NE(kill(pid, 0), 0) << "the destructor ends and reaps the child";
}

TEST(PtyTerminalProcess, StartsInACleanEnvironmentAndTheGivenDirectory) {
    const testing::TempDir temp;
    const std::string dir = temp.Path().string();
    ASSERT_FALSE(dir.empty());
    // Set in the test's own process before the program starts, to show that the child does not
    // inherit it; the script prints "none" for an unset variable.
    setenv("PTY_TEST_OUTER", "leaked", 1);
    auto options = Shell("echo \"$TERM|$LC_ALL|$EXTRA|${PTY_TEST_OUTER-none}\"; /bin/pwd");
    options.workingDirectory = dir;
    options.environment = {{"EXTRA", "given"}, {"LC_ALL", "C"}};
    {
        PtyTerminal term(options);
        EXPECT_EQ(term.WaitExit().code, 0);
        // The text is 27 characters long, and the three blanks up to 30 show that nothing follows
        // it.
        EXPECT_EQ(term.Text(1, 1, 30), "xterm-256color|C|given|none   ");
        EXPECT_EQ(term.Text(1, 2, CodePointCount(dir)), dir);
    }
    unsetenv("PTY_TEST_OUTER");

    options.arguments = {"-c", "/bin/pwd"};
    options.removeWorkingDirectory = true;
    {
        PtyTerminal term(options);
        // With its working directory removed, /bin/pwd has no path to print and fails.
        EXPECT_NE(term.WaitExit().code, 0) << term.ScreenText();
    }
    struct stat info {};
    EXPECT_NE(stat(dir.c_str(), &info), 0) << "the directory is gone";
}

TEST(PtyTerminalWait, WaitsForQuietAndGivesUpAtTheDeadline) {
    {
        PtyTerminal term(Shell("printf x; exec sleep 100"));
        EXPECT_TRUE(term.WaitQuiet(milliseconds(100)));
        EXPECT_EQ(term.Text(1, 1, 1), "x");
        EXPECT_FALSE(term.WaitForText(1, 1, "never", milliseconds(100)));
    }
    {
        PtyTerminal term(Shell("while :; do echo x; sleep 0.01; done"));
        // An x arrives about every 10 ms, so half a second of silence never comes and the limit of
        // one second ends the wait.
        EXPECT_FALSE(term.WaitQuiet(milliseconds(500), milliseconds(1000)));
    }
    {
        PtyTerminal term(Shell("true"));
        term.WaitExit();
        EXPECT_FALSE(term.WaitFor([] { return false; }, milliseconds(60000)))
            << "a closed terminal ends the wait";
    }
}

TEST(PtyTerminalResize, ChangesTheScreenAndSignalsTheProgram) {
    // The options take columns before rows, but stty prints rows first, hence 70, 30 here and "30
    // 70" below.
    PtyTerminal term(
        Shell("trap 'stty size' WINCH; stty size; while :; do sleep 0.02; done", 70, 30));
    ASSERT_TRUE(term.WaitForText(1, 1, "30 70")) << term.ScreenText();
    term.Resize(80, 50);
    EXPECT_EQ(term.Columns(), 80);
    EXPECT_EQ(term.Rows(), 50);
    // The second line can come only from the trap, so it proves that the signal arrived and that
    // the tty already had its new size.
    EXPECT_TRUE(term.WaitForText(1, 2, "50 80")) << term.ScreenText();
}

}  // namespace
}  // namespace vartomel::testing

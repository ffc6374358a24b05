// The demo world (worlds/demo) in a real terminal: the first ten commands
// of its walkthrough, each followed by the whole screen, which must be the
// screen the headless player shows after the same commands (the clock
// aside). So the opening a newcomer plays first looks in a terminal as the
// author's tools say it does.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/support/pty_terminal.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/terminal_world.hpp"

namespace vartomel::testing {
namespace {

using Key = PtyTerminal::Key;
using std::chrono::milliseconds;

constexpr std::size_t kCommandsPlayed = 10;
constexpr int kScreenRows = 50;
// The clock panel's time, which the headless player's fake clock does not share.
constexpr int kClockRow = 2;
constexpr std::size_t kClockColumn = 70;
// The demo's own prompts under its logo and its intro (its `texts:`).
const std::string kDemoLogoPrompt = "Stiskni libovolnou klávesu.";
const std::string kDemoIntroPrompt = "Stiskni klávesu a hra začne.";

// What a command of the author's tool prints; the exit code goes to `code`.
std::string RunTool(const std::string& arguments, int& code) {
    const ProgramResult run = RunProgram({VARTOMEL_WORLD_BINARY, WordsOf(arguments)});
    code = run.exitCode;
    return run.output;
}

// The command lines of the walkthrough, comments and blank lines left out.
std::vector<std::string> WalkthroughCommands() {
    std::ifstream in(std::string(VARTOMEL_DEMO_SOURCE) + "/walkthrough.txt");
    std::vector<std::string> commands;
    for (std::string line; std::getline(in, line);) {
        const auto start = line.find_first_not_of(' ');
        if (start != std::string::npos && line[start] != '#') commands.push_back(line);
    }
    return commands;
}

// Rows 1-50 of a screen, trailing blanks dropped and the clock blanked.
std::vector<std::string> Rows(const std::vector<std::string>& rows) {
    std::vector<std::string> out;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        std::string row = rows[k];
        if (static_cast<int>(k) + 1 == kClockRow) {
            // Cut by code points, so that the frame's characters stay whole.
            std::size_t at = 0;
            for (std::size_t column = 1; column < kClockColumn && at < row.size(); ++column) {
                ++at;
                while (at < row.size() && (static_cast<unsigned char>(row[at]) & 0xC0) == 0x80)
                    ++at;
            }
            row.resize(at);
        }
        row.erase(row.find_last_not_of(' ') + 1);
        out.push_back(row);
    }
    return out;
}

// The last screen of the headless player after the first `count` commands.
std::vector<std::string> HeadlessScreen(const std::string& world, const std::string& scripts,
                                        const std::vector<std::string>& commands,
                                        std::size_t count) {
    const std::string script = scripts + "/first-" + std::to_string(count) + ".txt";
    {
        std::ofstream out(script);
        for (std::size_t k = 0; k < count; ++k) out << commands[k] << "\n";
    }
    int code = 0;
    const std::string printed = RunTool("play " + world + " --keys " + script + " --screen", code);
    std::vector<std::string> lines;
    std::istringstream in(printed);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (lines.size() < static_cast<std::size_t>(kScreenRows)) return lines;
    return Rows({lines.end() - kScreenRows, lines.end()});
}

std::vector<std::string> TerminalScreen(const PtyTerminal& term) {
    std::vector<std::string> rows;
    for (int row = 1; row <= kScreenRows; ++row) rows.push_back(term.RowText(row));
    return Rows(rows);
}

std::string Numbered(const std::vector<std::string>& rows) {
    std::string out;
    for (std::size_t k = 0; k < rows.size(); ++k)
        out += std::to_string(k + 1) + ": " + rows[k] + "\n";
    return out;
}

TEST(DemoInTerminal, TheFirstTenCommandsOfTheWalkthroughShowWhatTheHeadlessPlayerShows) {
    TempDir directory;
    const std::string world = (directory.Path() / "world").string();
    const std::string scripts = directory.Path().string();
    int code = 0;
    RunTool(std::string("build ") + VARTOMEL_DEMO_SOURCE + " -o " + world, code);
    ASSERT_EQ(code, 0);
    const std::vector<std::string> commands = WalkthroughCommands();
    ASSERT_GE(commands.size(), kCommandsPlayed);

    PtyTerminal::Options options;
    options.program = VARTOMEL_BINARY;
    options.workingDirectory = world;
    PtyTerminal term(options);
    const auto settle = [&] { return term.WaitQuiet(milliseconds(150)); };
    ASSERT_TRUE(term.WaitForText(1, 50, kDemoLogoPrompt) && settle()) << term.ScreenText();
    term.Press(Key::kEnter);
    ASSERT_TRUE(term.WaitForText(19, 2, kDemoIntroPrompt) && settle()) << term.ScreenText();
    term.Press(Key::kEnter);
    ASSERT_TRUE(term.WaitForText(19, 2, "Čekám na rozkazy.") && settle()) << term.ScreenText();

    for (std::size_t k = 0; k < kCommandsPlayed; ++k) {
        term.Type(commands[k]);
        term.Press(Key::kEnter);
        ASSERT_TRUE(settle()) << commands[k];
        // A rebuilt place first shows the pause; the headless player answers
        // it with Enter, and so does the player here.
        while (term.Text(19, 2, 22) == "To ještě není všechno.") {
            term.Press(Key::kEnter);
            ASSERT_TRUE(settle()) << commands[k];
        }
        const std::vector<std::string> expected = HeadlessScreen(world, scripts, commands, k + 1);
        const std::vector<std::string> actual = TerminalScreen(term);
        EXPECT_EQ(actual, expected) << "after \"" << commands[k] << "\"\nterminal:\n"
                                    << Numbered(actual) << "headless player:\n"
                                    << Numbered(expected);
    }
}

}  // namespace
}  // namespace vartomel::testing

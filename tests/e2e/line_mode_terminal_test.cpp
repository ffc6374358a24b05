// The line mode (vartomel --plain) typed at in a real terminal, as a player
// with a screen reader uses it: where the game waits for any key it says so
// with a short prompt, which a pipe never gets.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/pty_terminal.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/terminal_world.hpp"

namespace vartomel::testing {
namespace {

using Key = PtyTerminal::Key;

// What the program has written, without the carriage returns the terminal
// puts before each newline.
std::string Printed(const PtyTerminal& term) {
    std::string text;
    for (const char c : term.Output())
        if (c != '\r') text += c;
    return text;
}

TEST(LineModeInATerminal, AWaitForAnyKeyAsksForEnter) {
    TempDir world;
    WriteTerminalWorld(world.Path().string());
    PtyTerminal::Options options;
    options.program = VARTOMEL_BINARY;
    options.arguments = {"--plain", world.Path().string()};
    PtyTerminal term(options);
    const auto printedEndsWith = [&term](const std::string& tail) {
        return term.WaitFor([&] { return Printed(term).ends_with(tail); });
    };
    // The intro's prompt, then the short one; Enter answers it.
    ASSERT_TRUE(printedEndsWith("[CPU] " + kIntroPrompt + "\n(Enter) ")) << Printed(term);
    term.Press(Key::kEnter);
    ASSERT_TRUE(printedEndsWith("\n> ")) << Printed(term);
    // The not-found text once, then the short prompt in place of the CPU
    // panel's, which says it again.
    term.Type("pro smrk\r");
    ASSERT_TRUE(printedEndsWith("> pro smrk\nNic takového tu není.\n\n(Enter) ")) << Printed(term);
    // The end of the input (Ctrl-D) there ends the game as END does.
    term.SendBytes("\x04");
    const PtyTerminal::ExitStatus status = term.WaitExit();
    EXPECT_TRUE(status.exited && status.code == 0) << Printed(term);
    EXPECT_NE(Printed(term).find("(Enter) \n"), std::string::npos) << Printed(term);
}

}  // namespace
}  // namespace vartomel::testing

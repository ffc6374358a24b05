// vartomel-world: the world author's tool; its verbs are listed in
// tool/world_tool_verbs.hpp and `vartomel-world --help` explains them; watch
// plays on the terminal's console, which this main gives it. A usage
// error exits with 2; a runtime error prints its message and exits with its
// number.

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/program_errors.hpp"
#include "source/stop_signals.hpp"
#include "terminal/terminal_console.hpp"
#include "tool/world_tool_verbs.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Ctrl-C, SIGTERM and SIGHUP end a verb's run early only where it asks
    // for them (play, test, solve); any verb removes its temporary folders
    // before the process ends by the signal.
    const vartomel::StopSignals signals;
    // watch plays the game on the terminal, as vartomel does.
    vartomel::SetWatchConsole([] { return std::make_unique<vartomel::TerminalConsole>(); });
    // The tool flushes standard output at the end of every verb, and output
    // it could not write fails the run (exit 1, a message on stderr).
    const int code = vartomel::RunReportingFailures("vartomel-world", [&] {
        return vartomel::RunVartomelWorld(arguments, std::cout, std::cerr);
    });
    std::cerr.flush();
    signals.Resend();
    return code;
}

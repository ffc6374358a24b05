// vartomel: plays the world in the current directory on the terminal.

#include "app/program_errors.hpp"
#include "game/startup.hpp"
#include "platform/clock.hpp"
#include "platform/terminal_console.hpp"

int main() {
    using namespace vartomel;
    return RunReportingFailures("vartomel", [] {
        SystemTimeSource time;
        TerminalConsole console;
        return RunGame(console, time);
    });
}

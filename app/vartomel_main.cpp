// vartomel: plays the world in the current directory on the terminal.

#include "app/program_errors.hpp"
#include "game/startup.hpp"
#include "platform/clock.hpp"
#include "platform/file_system.hpp"
#include "platform/terminal_console.hpp"

int main() {
    using namespace vartomel;
    return RunReportingFailures("vartomel", [] {
        // The game plays the world of the current directory.
        const std::string dataDir = CurrentDataDirectory();
        SystemTimeSource time;
        TerminalConsole console;
        return RunGame(console, time, dataDir);
    });
}

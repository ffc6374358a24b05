// vartomel: plays the world in the current directory on the terminal.

#include <cstdio>
#include <exception>
#include <new>

#include "game/startup.hpp"
#include "platform/clock.hpp"
#include "platform/runtime_error.hpp"
#include "platform/terminal_console.hpp"

int main() {
    using namespace vartomel;
    try {
        SystemTimeSource time;
        TerminalConsole console;
        return RunGame(console, time);
        // The console's destructor restores the terminal before any message below.
    } catch (const RuntimeError& error) {
        std::fprintf(stderr, "vartomel: %s\n", error.what());
        return error.Number();
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "vartomel: runtime error %d (%s) in allocate\n", kHeapOverflow,
                     RuntimeErrorName(kHeapOverflow));
        return kHeapOverflow;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vartomel: %s\n", error.what());
        return 1;
    }
}

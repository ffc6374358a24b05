// vartomel: plays a world on the terminal, or in lines of text (--plain).

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/installed_demo.hpp"
#include "app/program_errors.hpp"
#include "game/startup.hpp"
#include "game/world_presence.hpp"
#include "line_mode/line_mode.hpp"
#include "platform/clock.hpp"
#include "platform/file_system.hpp"
#include "terminal/terminal_console.hpp"

namespace vartomel {
namespace {

constexpr std::string_view kUsage =
    "Usage: vartomel [--plain] [DIR]\n"
    "       vartomel [--plain] --demo\n"
    "       vartomel --help | --version\n"
    "Plays the world in DIR, or in the current directory when no DIR is given, in a\n"
    "terminal of at least 80 columns by 50 rows.\n"
    "\n"
    "  --plain    play in lines of text on standard input and output instead, with\n"
    "             no terminal needed (for a screen reader, a pipe or a script); an\n"
    "             input line is read up to 4096 bytes, and a longer one is cut\n"
    "  --demo     play the installed demo world, in a copy of your own made at the\n"
    "             first start in ${XDG_DATA_HOME:-~/.local/share}/vartomel/demo\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "A world is made with vartomel-world build SOURCE -o DIR. Exit codes: 0 done,\n"
    "1 another game plays in the directory or standard output could not be\n"
    "written, 2 a usage error or no world in the directory, another number a\n"
    "runtime error of that number.\n";

struct Arguments {
    bool help = false;
    bool version = false;
    bool plain = false;
    bool demo = false;
    // Unset means the current directory; a value, even an empty one, came from the command line.
    std::optional<std::string> dir;
};

// The arguments, or the message of a usage error.
std::variant<Arguments, std::string> ParseArguments(int argc, char** argv) {
    Arguments arguments;
    // Set by the first "--"; every later argument is then taken as the directory, so one whose
    // name begins with a dash can still be given, as in "-- -world".
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The size test lets a lone "-" through as a directory name, and keeps argument[0] from
        // being read on an empty argument.
        if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            if (argument == "--") {
                optionsEnded = true;
            } else if (argument == "--help" || argument == "-h") {
                // Only noted here, as parsing goes on to the end: an unknown option after --help
                // is still a usage error.
                arguments.help = true;
            } else if (argument == "--version") {
                arguments.version = true;
            } else if (argument == "--plain") {
                arguments.plain = true;
            } else if (argument == "--demo") {
                arguments.demo = true;
            } else {
                return "unknown option '" + std::string(argument) + "'";
            }
        } else if (arguments.dir) {
            return "one directory only: '" + *arguments.dir + "' and '" + std::string(argument) +
                   "'";
        } else {
            arguments.dir = std::string(argument);
        }
    }
    // Tested after the loop, so the clash is found in whichever order the two were given.
    if (arguments.demo && arguments.dir)
        return "--demo plays the demo's own directory, not '" + *arguments.dir + "'";
    return arguments;
}

// DIR as the game's data directory: absolute, with a trailing separator.
std::string DataDirectoryOf(const std::string& dir) {
    std::error_code error;
    // With the error_code a failed lookup gives false instead of throwing, so a missing path and a
    // plain file end in the same message.
    if (!std::filesystem::is_directory(dir, error))
        throw RuntimeError(kPathNotFound, "open", dir, "no such directory");
    // Made absolute before it is normalised: from /home/a, "x/../world" becomes /home/a/world, and
    // the line below adds the separator. An absolute path is never empty, so back() has a
    // character to read.
    std::string path = std::filesystem::absolute(dir).lexically_normal().string();
    if (path.back() != '/') path += '/';
    return path;
}

// Settles the data directory first, with --demo ahead of DIR, then picks the way to play. Runs
// inside RunReportingFailures, so a RuntimeError thrown while the directory is worked out becomes
// a message and an exit code.
int Play(const Arguments& arguments) {
    const std::string dataDir = arguments.demo  ? PreparePlayerDemo()
                                : arguments.dir ? DataDirectoryOf(*arguments.dir)
                                                : CurrentDataDirectory();
    // Asked before the game takes the directory's lock: a directory without
    // a world is left as it was found.
    if (!HoldsWorld(dataDir)) {
        std::fprintf(stderr,
                     "vartomel: runtime error %d (%s): no world in %s (no %s); build one with "
                     "'vartomel-world build SOURCE -o DIR', or play the demo with 'vartomel "
                     "--demo' (installed) or 'scripts/play' (in the source tree)\n",
                     kFileNotFound, RuntimeErrorName(kFileNotFound), dataDir.c_str(),
                     WorldFileNamesForMessage().c_str());
        return kFileNotFound;
    }
    SystemTimeSource time;
    // Returns before the console below is constructed, so line mode works with no terminal. 0 and
    // 1 are the descriptors of standard input and output.
    if (arguments.plain) return RunLineMode(time, dataDir, 0, 1);
    // Owned by this function, so when the game throws, it is destroyed during unwinding, before
    // RunReportingFailures prints the message.
    TerminalConsole console;
    return RunGame(console, time, dataDir);
}

// Help and version: a write to standard output that failed (a full disk)
// is an error too.
int OutputWritten() {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
    std::fprintf(stderr, "vartomel: standard output could not be written (%s)\n",
                 std::strerror(errno));
    return 1;
}

}  // namespace
}  // namespace vartomel

int main(int argc, char** argv) {
    using namespace vartomel;
    const auto parsed = ParseArguments(argc, argv);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "vartomel: %s\nTry 'vartomel --help'.\n", error->c_str());
        return 2;
    }
    const Arguments& arguments = std::get<Arguments>(parsed);
    if (arguments.help) {
        std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
        return OutputWritten();
    }
    if (arguments.version) {
        std::printf("vartomel %s\n", VARTOMEL_VERSION);
        return OutputWritten();
    }
    return RunReportingFailures("vartomel", [&arguments] { return Play(arguments); });
}

// vartomel-world test SOURCE [--bless] [--deviation D]: an author's tests of a world. The
// world is built, SOURCE/walkthrough.txt must reach the ending, and each
// SOURCE/tests/NAME.keys must give the transcript SOURCE/tests/NAME.expected
// holds (player/transcript_check.hpp); --bless writes the expected files
// from what the game now shows instead.

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "platform/runtime_error.hpp"
#include "platform/scratch_folder.hpp"
#include "player/headless_player.hpp"
#include "player/transcript_check.hpp"
#include "source/input_file.hpp"
#include "source/stop_signals.hpp"
#include "tool/player_verbs.hpp"
#include "tool/solve_verb.hpp"
#include "tool/source_verbs.hpp"
#include "tool/verb_arguments.hpp"
#include "tool/verb_support.hpp"

namespace vartomel {

namespace {

namespace fs = std::filesystem;

constexpr int kTestsFailed = 1;
constexpr const char* kWalkthrough = kWalkthroughFile;
constexpr const char* kTestsFolder = "tests";
constexpr const char* kKeysSuffix = ".keys";
constexpr const char* kExpectedSuffix = ".expected";
constexpr const char* kDeadEndsFile = "tests/dead-ends.txt";

constexpr OptionRule kOptions[] = {{"--bless", "", false}, {"--deviation", "D", false}};
constexpr ArgumentRules kRules{"test", "SOURCE", kOptions};

// The names of the tests: NAME for each tests/NAME.keys, in order.
std::vector<std::string> TestNames(const std::string& source) {
    std::vector<std::string> names;
    std::error_code error;
    const fs::path folder = fs::path(source) / kTestsFolder;
    if (!fs::is_directory(folder, error)) return names;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(kKeysSuffix) && name.size() > std::string_view(kKeysSuffix).size())
            names.push_back(name.substr(0, name.size() - std::string_view(kKeysSuffix).size()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The file's bytes; nothing when there is no such file. A file that is
// there but cannot be read (a FIFO, too large, no permission) is an
// InputRefused the caller reports as such, never as missing.
std::optional<std::string> ReadIfThere(const std::string& path, std::uintmax_t mostBytes) {
    try {
        return ReadInputFile(path, mostBytes);
    } catch (const RuntimeError& error) {
        if (error.Number() == kFileNotFound || error.Number() == kPathNotFound) return std::nullopt;
        throw;
    }
}

// The deliberate dead ends of SOURCE/tests/dead-ends.txt: "LOCATION COMMAND"
// a line, as the solver names them; '#' starts a comment line.
std::set<std::string> DeliberateDeadEnds(const std::string& source) {
    std::set<std::string> deliberate;
    const auto text = ReadIfThere(source + kDeadEndsFile, kMostKeyScriptBytes);
    if (!text) return deliberate;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(' ');
        if (first == std::string::npos || line[first] == '#') continue;
        deliberate.insert(line.substr(first));
    }
    return deliberate;
}

// The solver within its small budget (as check --solve), and the
// walkthrough deviation search when the budget cut it: a dead end either
// finds fails unless SOURCE/tests/dead-ends.txt lists it as deliberate, and
// so does a complete search that never reaches the ending, and a line that
// does not replay (a solver fault). False when it failed (or could not run,
// which err tells and `ran` says).
template <typename Fail>
bool SolvedWell(const std::string& operand, const std::string& source, std::size_t deviation,
                const StopSignals& signals, std::ostream& out, std::ostream& err, Fail&& fail,
                bool& ran) {
    const std::optional<BriefFindings> found =
        SolveBriefly(operand, deviation, signals.Flag(), err);
    ran = found.has_value() || signals.Caught() != 0;
    if (!found) return false;
    const SolveResult* const solved = &found->solved;
    bool well = true;
    for (const std::string& fault : solved->faults) {
        fail("solve: solver fault: " + fault);
        well = false;
    }
    if (solved->complete && !solved->winnable) {
        fail("solve: the ending cannot be reached");
        well = false;
    }
    const std::set<std::string> deliberate = DeliberateDeadEnds(source);
    std::size_t listed = 0;
    for (const DeadEnd& dead : found->DeadEnds()) {
        if (deliberate.contains(dead.location + " " + dead.command)) {
            ++listed;
            continue;
        }
        fail("solve: " + DeadEndLine(dead) + "; if it is meant, list \"" + dead.location + " " +
             dead.command + "\" in " + kDeadEndsFile);
        well = false;
    }
    // A search the budget cut short has proved nothing of the rest: it
    // tells how far it got, never that there is no dead end.
    if (well)
        out << "ok   solve: " << found->Extent() << ", " << solved->deaths.size()
            << (solved->deaths.size() == 1 ? " death" : " deaths")
            << (listed != 0        ? ", only deliberate dead ends"
                : solved->complete ? ", no dead end"
                                   : "")
            << (solved->winnable ? "" : "; no way to the ending within the budget") << "\n";
    return well;
}

int RunTests(const VerbArguments& arguments, const StopSignals& signals, std::ostream& out,
             std::ostream& err) {
    const std::string source = WithSeparator(arguments.operand);
    const bool bless = arguments.Has("--bless");
    const std::size_t deviation = DeviationOption(arguments);
    // The built world's folder, removed with what it holds.
    const ScratchFolder scratch("test", "the world");
    const std::string world = scratch.Dir() + "world";
    std::ostringstream built;
    const std::string buildArguments[] = {"-o", world, std::string(kEndOfOptions),
                                          arguments.operand};
    if (const int code = kBuildVerb.run(std::span<const std::string>(buildArguments), built, err);
        code != kToolDone)
        return code;

    int passed = 0, failed = 0;
    const auto fail = [&](const std::string& what) {
        out << "FAIL " << what << "\n";
        ++failed;
    };
    // Each script begins where its first line says ("#! from: ... with: ..."),
    // named by the source's ids.
    const WorldIds ids = SourceIds(arguments.operand);
    const auto play = [&](const std::string& keys) {
        return PlayHeadless(world, keys, signals.Flag(), ResolveStart(ParseScriptStart(keys), ids));
    };
    // A file that is there but cannot be read fails its test, and the others run.
    const auto refused = [&](const InputRefused& error) {
        fail(std::string(error.what()) + " (it cannot be read)");
    };
    try {
        try {
            if (const auto walkthrough = ReadIfThere(source + kWalkthrough, kMostKeyScriptBytes)) {
                const HeadlessResult result = play(*walkthrough);
                if (result.errorNumber != 0)
                    fail(std::string(kWalkthrough) + ": " + result.error);
                else if (!result.endingReached)
                    fail(std::string(kWalkthrough) +
                         ": the script did not reach the world's ending");
                else
                    ++passed, out << "ok   " << kWalkthrough << " reaches the ending\n";
            } else {
                out << "note: " << source << kWalkthrough
                    << " is missing: nothing shows that the ending can be reached\n";
            }
        } catch (const InputRefused& error) {
            refused(error);
        } catch (const StartPointError& error) {
            fail(std::string(kWalkthrough) + ": the game cannot begin there: " + error.what());
        }
        for (const std::string& name : TestNames(source)) {
            if (signals.Caught() != 0) break;
            const std::string test = std::string(kTestsFolder) + "/" + name;
            try {
                const std::string keys =
                    ReadInputFile(source + test + kKeysSuffix, kMostKeyScriptBytes);
                const std::string played = ComparedTranscript(play(keys));
                const std::string expectedPath = source + test + kExpectedSuffix;
                if (bless) {
                    WriteBytesFile(expectedPath, played);
                    out << "blessed " << test << kExpectedSuffix << "\n";
                    ++passed;
                    continue;
                }
                const auto expected = ReadIfThere(expectedPath, kMostKeyScriptBytes);
                if (!expected) {
                    fail(test + ": " + test + kExpectedSuffix +
                         " is missing; vartomel-world test --bless writes it");
                } else if (const std::string difference = FirstDifference(*expected, played);
                           !difference.empty()) {
                    fail(test + ": the transcript differs from " + test + kExpectedSuffix + " at " +
                         difference);
                } else {
                    ++passed;
                    out << "ok   " << test << "\n";
                }
            } catch (const InputRefused& error) {
                refused(error);
            } catch (const StartPointError& error) {
                fail(test + ": the game cannot begin there: " + error.what());
            }
        }
    } catch (const KeyScriptError& error) {
        fail(std::string("a key script: ") + error.what());
    }
    bool solverRan = true;
    if (!bless && signals.Caught() == 0) {
        if (SolvedWell(arguments.operand, source, deviation, signals, out, err, fail, solverRan))
            ++passed;
    }
    out << "test: " << passed << " passed, " << failed << " failed"
        << (solverRan ? "" : "; the solver could not run") << "\n";
    // A solver that could not run is an error of the world, not a failed test.
    if (!solverRan && failed == 0) return kToolErrors;
    return failed == 0 ? kToolDone : kTestsFailed;
}

int Test(std::span<const std::string> given, std::ostream& out, std::ostream& err) {
    const VerbArguments arguments = ParseVerbArguments(given, kRules);
    // The built world is removed however the run ends.
    const StopSignals signals;
    const int code = RunTests(arguments, signals, out, err);
    out.flush();
    signals.Resend();
    return code;
}

const std::string& TestHelp() {
    static const std::string help =
        "usage: vartomel-world test SOURCE [--bless] [--deviation D]\n"
        "\n"
        "Builds the world source SOURCE into a temporary folder and plays it, as\n"
        "play does: SOURCE/walkthrough.txt must reach the world's ending, and each\n"
        "SOURCE/tests/NAME.keys must give the transcript SOURCE/tests/NAME.expected\n"
        "holds (its last line \"(the ending)\" when the ending is reached, or the\n"
        "runtime error in parentheses). The first line where a transcript differs\n"
        "is shown. A script whose first line is \"#! from: LOCATION with: ITEM,ITEM\"\n"
        "begins there, as play --from and --with do. Then the solver searches the\n"
        "world from its start within\n" +
        BudgetText(kBriefStates, kBriefSeconds) +
        " (as check --solve): a dead end it finds fails,\n"
        "unless SOURCE/tests/dead-ends.txt lists it as meant (\"LOCATION COMMAND\" a\n"
        "line, as the failure names it), and so does a complete search that never\n"
        "reaches the ending. A search the budget cut is followed by the walkthrough\n"
        "deviation search: from every position along walkthrough.txt, every line of\n"
        "up to D commands, each position it reaches proved winnable, lost (a dead\n"
        "end, which fails) or left unknown, and counted.\n"
        "\n"
        "  --bless        write each NAME.expected from what the game now shows; read\n"
        "                 the change before keeping it\n"
        "  --deviation D  the deviations tried: lines of up to D commands (" +
        std::to_string(kDefaultDeviation) +
        "; 0:\n"
        "                 none)\n"
        "\n"
        "Exit code 0 when every test passes, 1 when one fails, 2 for an error in\n"
        "the source.\n";
    return help;
}

}  // namespace

extern const ToolVerb kTestVerb = {
    "test",
    "SOURCE [--bless] [--deviation D]",
    "build a source and run its walkthrough and tests",
    TestHelp(),
    Test,
};

}  // namespace vartomel

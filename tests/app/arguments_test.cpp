// The game's command line as a player meets it: help, version, a usage
// error, a directory to play, and a directory without a world, each with
// its exit code and message, and no file made where none belongs.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/demo_world.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel::testing {
namespace {

bool IsEmpty(const std::filesystem::path& dir) {
    return std::filesystem::is_empty(dir);
}

struct ArgumentCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    const char* output;  // printed to standard output, at its start
    const char* errors;  // found in the error output
};

void PrintTo(const ArgumentCase& c, std::ostream* out) {
    *out << c.name;
}

class Arguments : public ::testing::TestWithParam<ArgumentCase> {};

// Each is answered at once, in an empty current directory that stays empty:
// no lock taken, no world looked for.
TEST_P(Arguments, AnswerWithoutTouchingAFile) {
    const ArgumentCase& c = GetParam();
    TempDir cwd;
    const ProgramResult result = RunProgram({.program = VARTOMEL_BINARY,
                                             .arguments = c.arguments,
                                             .workingDirectory = cwd.Path().string()});
    EXPECT_EQ(result.exitCode, c.exitCode) << result.errors;
    EXPECT_EQ(result.output.rfind(c.output, 0), 0u) << result.output;
    EXPECT_NE(result.errors.find(c.errors), std::string::npos) << result.errors;
    EXPECT_TRUE(IsEmpty(cwd.Path()));
}

INSTANTIATE_TEST_SUITE_P(
    Game, Arguments,
    ::testing::Values(
        ArgumentCase{"Help", {"--help"}, 0, "Usage: vartomel [--plain] [DIR]\n", ""},
        ArgumentCase{"ShortHelp", {"-h"}, 0, "Usage: vartomel", ""},
        ArgumentCase{"HelpWinsOverADirectory", {"somewhere", "--help"}, 0, "Usage: vartomel", ""},
        ArgumentCase{"Version", {"--version"}, 0, "vartomel " VARTOMEL_VERSION "\n", ""},
        ArgumentCase{"UnknownOption",
                     {"--bogus"},
                     2,
                     "",
                     "vartomel: unknown option '--bogus'\nTry 'vartomel --help'.\n"},
        ArgumentCase{"UnknownOptionAfterADirectory", {".", "-x"}, 2, "", "unknown option '-x'"},
        ArgumentCase{"TwoDirectories", {"a", "b"}, 2, "", "one directory only: 'a' and 'b'"},
        ArgumentCase{"DemoAndADirectory", {"--demo", "a"}, 2, "", "--demo plays the demo's own"}),
    [](const auto& param) { return std::string(param.param.name); });

// Started where there is no world, the game says what is missing and how
// to get a world in one line, and leaves the directory empty (no lock file
// either), whether the directory is the current one or named, in either
// front end, and although the build tree has a demo beside the program.
TEST(NoWorld, IsRefusedInOneLineAndLeavesTheDirectoryEmpty) {
    TempDir cwd, named;
    struct {
        std::vector<std::string> arguments;
        std::filesystem::path refused;
    } const cases[] = {{{}, cwd.Path()},
                       {{"--plain"}, cwd.Path()},
                       {{named.Path().string()}, named.Path()},
                       {{"--plain", named.Path().string()}, named.Path()}};
    ASSERT_TRUE(std::filesystem::exists(BuiltDemo()));
    for (const auto& c : cases) {
        const ProgramResult result = RunProgram({.program = VARTOMEL_BINARY,
                                                 .arguments = c.arguments,
                                                 .workingDirectory = cwd.Path().string(),
                                                 .input = "end\n"});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(
            LinesOf(result.errors),
            std::vector<std::string>{
                "vartomel: runtime error 2 (file not found): no world in " + c.refused.string() +
                "/ (no data.cfg and no .kpf files); build one with 'vartomel-world build "
                "SOURCE -o DIR', or play the demo with 'vartomel --demo' (installed) or "
                "'scripts/play' (in the source tree)"});
        EXPECT_TRUE(IsEmpty(cwd.Path()));
        EXPECT_TRUE(IsEmpty(named.Path()));
    }
}

TEST(NoWorld, ADirectoryThatIsNotThereIsAPathNotFound) {
    TempDir cwd;
    const std::string missing = cwd.File("not-there");
    const ProgramResult result = RunProgram({.program = VARTOMEL_BINARY,
                                             .arguments = {missing},
                                             .workingDirectory = cwd.Path().string()});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.errors, "vartomel: runtime error 3 (path not found) in open of " + missing +
                                 ": no such directory\n");
    EXPECT_TRUE(IsEmpty(cwd.Path()));
}

// `vartomel DIR` plays the world in DIR and leaves the current directory alone.
TEST(WorldDirectory, IsPlayedWhereItIsNamed) {
    TempDir cwd, world;
    CopyBuiltDemo(world.Path());
    const ProgramResult result = RunProgram({.program = VARTOMEL_BINARY,
                                             .arguments = {"--plain", world.Path().string()},
                                             .workingDirectory = cwd.Path().string(),
                                             .input = "s\nsave\nend\n"});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_NE(result.output.find("[CPU] Pozice byla úspěšně uložena"), std::string::npos)
        << result.output;
    EXPECT_TRUE(std::filesystem::exists(world.Path() / "save.kpf"));
    EXPECT_TRUE(IsEmpty(cwd.Path()));
}

}  // namespace
}  // namespace vartomel::testing

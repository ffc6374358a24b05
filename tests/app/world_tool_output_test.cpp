// Every verb of vartomel-world as a shell runs it, with its operand after
// "--" and named with a leading dash: the verb does its work, and the same
// run with standard output on a full disk (/dev/full) fails with exit 1 and
// says so on stderr, instead of ending as if all had been written.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/support/temp_dir.hpp"
#include "tool/world_tool_verbs.hpp"

namespace vartomel::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWorld =
    "intro: Start.\n"
    "ending: Konec.\n"
    "locations:\n"
    "  forest: {description: Les., exits: {north: out}}\n";

constexpr const char* kFullOutput = "vartomel-world: cannot write to standard output";

struct VerbCase {
    const char* verb;  // the verb of the tool's table, or "" for the tool's own answers
    std::vector<std::string> arguments;
    bool printsOutput = true;  // false: the verb writes files only
    // What a verb that needs a terminal says without one (exit 2), after
    // reading its operand.
    const char* refusal = nullptr;
};

void PrintTo(const VerbCase& c, std::ostream* out) {
    *out << c.arguments.front();
}

// Operands in the working folder, each named with a leading dash: a source
// with its walkthrough, the world built from it, that world unpacked, and a
// site with the template of a published page.
const std::vector<VerbCase> kCases = {
    {"build", {"build", "-o", "-built", "--", "-source"}},
    {"check", {"check", "--", "-world"}},
    {"decompile", {"decompile", "-o", "-decompiled", "--", "-world"}},
    {"map", {"map", "--", "-source"}},
    {"play", {"play", "--keys", "keys.txt", "--", "-world"}},
    {"test", {"test", "--", "-source"}},
    {"watch", {"watch", "--", "-source"}, false, "watch plays the game on a terminal"},
    {"solve", {"solve", "--", "-source"}},
    {"publish", {"publish", "-o", "-page.html", "--site", "-site", "--", "-source"}},
    {"pack", {"pack", "--", "-plain"}},
    {"unpack", {"unpack", "--", "-world"}},
    {"demo", {"demo", "--", "-demo"}, false},
    {"schema", {"schema", "--"}},
    {"", {"--help"}},
    {"", {"--version"}},
};

ProgramResult RunTool(const fs::path& cwd, const std::vector<std::string>& arguments) {
    return RunProgram({.program = VARTOMEL_WORLD_BINARY,
                       .arguments = arguments,
                       .workingDirectory = cwd.string()});
}

class ToolOutput : public ::testing::TestWithParam<VerbCase> {
  protected:
    void SetUp() override {
        const fs::path source = cwd_.Path() / "-source";
        fs::create_directory(source);
        std::ofstream(source / "world.yaml") << kWorld;
        std::ofstream(source / "walkthrough.txt") << "s\n";
        std::ofstream(cwd_.Path() / "keys.txt") << "s\n";
        fs::create_directory(cwd_.Path() / "-site");
        std::ofstream(cwd_.Path() / "-site" / "publish-template.html") << "\"vartomel-world-slot\"";
        ASSERT_EQ(RunTool(cwd_.Path(), {"build", "-o", "-world", "--", "-source"}).exitCode, 0);
        fs::copy(cwd_.Path() / "-world", cwd_.Path() / "-plain");
        ASSERT_EQ(RunTool(cwd_.Path(), {"unpack", "--", "-plain"}).exitCode, 0);
    }

    TempDir cwd_;
};

TEST(ToolOutputCases, EveryVerbOfTheToolHasOne) {
    for (const ToolVerb* verb : kWorldToolVerbs)
        EXPECT_TRUE(std::any_of(kCases.begin(), kCases.end(), [&](const VerbCase& c) {
            return verb->name == c.verb;
        })) << verb->name;
}

TEST_P(ToolOutput, TakesAnOperandAfterTheEndOfTheOptions) {
    const VerbCase& c = GetParam();
    const ProgramResult result = RunTool(cwd_.Path(), c.arguments);
    if (c.refusal != nullptr) {
        EXPECT_EQ(result.exitCode, 2) << result.errors;
        EXPECT_NE(result.errors.find(c.refusal), std::string::npos) << result.errors;
        return;
    }
    EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
    EXPECT_EQ(result.output.empty(), !c.printsOutput) << result.output;
}

TEST_P(ToolOutput, FailsWhenItsOutputCannotBeWritten) {
    const VerbCase& c = GetParam();
    // The shell puts the tool's standard output on the full device.
    std::vector<std::string> arguments = {"-c", "exec \"$0\" \"$@\" > /dev/full",
                                          VARTOMEL_WORLD_BINARY};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProgramResult result = RunProgram(
        {.program = "/bin/sh", .arguments = arguments, .workingDirectory = cwd_.Path().string()});
    if (c.refusal != nullptr) {
        EXPECT_EQ(result.exitCode, 2) << result.errors;
        EXPECT_NE(result.errors.find(c.refusal), std::string::npos) << result.errors;
        return;
    }
    if (!c.printsOutput) {
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_EQ(result.errors, "");
        return;
    }
    EXPECT_EQ(result.exitCode, 1) << result.errors;
    EXPECT_NE(result.errors.find(kFullOutput), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(WorldTool, ToolOutput, ::testing::ValuesIn(kCases), [](const auto& param) {
    std::string name = param.param.arguments.front();
    name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
    return name;
});

}  // namespace
}  // namespace vartomel::testing

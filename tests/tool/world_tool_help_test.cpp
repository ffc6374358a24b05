// vartomel-world --help, VERB --help, and the usage errors of the new verbs.

#include <gtest/gtest.h>

#include "tests/support/program_run.hpp"
#include "tests/support/source_folder.hpp"

namespace vartomel {
namespace {

using testing::RunTool;

const char* const kVerbs[] = {"build", "check", "decompile", "pack", "unpack", "demo"};

TEST(WorldToolHelp, TheOverviewNamesEveryVerbAndEachVerbExplainsItself) {
    const testing::ToolResult overview = RunTool({"--help"});
    EXPECT_EQ(overview.code, 0);
    for (const char* verb : kVerbs) {
        SCOPED_TRACE(verb);
        EXPECT_NE(overview.out.find(std::string("  ") + verb + " "), std::string::npos)
            << overview.out;
        const testing::ToolResult help = RunTool({verb, "--help"});
        EXPECT_EQ(help.code, 0);
        EXPECT_EQ(help.out.rfind(std::string("usage: vartomel-world ") + verb, 0), 0u) << help.out;
        EXPECT_GT(help.out.size(), 100u);
        EXPECT_EQ(RunTool({"--help", verb}).out, help.out);
    }
}

TEST(WorldToolHelp, AVerbWithoutItsArgumentsIsAUsageError) {
    const std::vector<std::vector<std::string>> wrong = {
        {"build"},
        {"build", "src"},
        {"build", "src", "-o"},
        {"build", "-o", "out"},
        {"build", "a", "b", "-o", "out"},
        {"check"},
        {"check", "a", "b"},
        {"check", "a", "--fast"},
        {"decompile", "dir"},
        {"decompile", "-o", "src"},
        {"--help", "compress"},
        {"build", "src", "-o", "out", "-o", "again"}};
    for (const auto& arguments : wrong) {
        const testing::ToolResult result = RunTool(arguments);
        EXPECT_EQ(result.code, 2) << arguments.front();
        EXPECT_NE(result.err.find("usage: vartomel-world"), std::string::npos);
        EXPECT_NE(result.err.find("vartomel-world build SOURCE -o DIR"), std::string::npos);
    }
}

TEST(WorldToolHelp, EachUsageErrorSaysWhatIsWrong) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "no verb given"},
        {{"biuld", "src"}, "unknown verb 'biuld'; did you mean build?"},
        {{"compress", "."}, "unknown verb 'compress'"},
        {{"build", "src"}, "build needs -o DIR"},
        {{"build", "-o", "out"}, "build needs SOURCE"},
        {{"build", "a", "b", "-o", "out"}, "build takes one SOURCE; 'b' is one too many"},
        {{"build", "src", "-o"}, "-o needs DIR after it"},
        {{"build", "src", "-o", "out", "-o", "again"}, "-o is given twice"},
        {{"check", "a", "--fast"}, "check has no option --fast"},
        {{"decompile", "dir"}, "decompile needs -o SOURCE"},
        {{"play", "dir"}, "play needs --keys SCRIPT"},
        {{"pack", ""}, "pack was given an empty DIR"},
        {{"--help", "chekc"}, "unknown verb 'chekc'; did you mean check?"},
        // After "--" every argument is an operand, one that looks like an option too.
        {{"build", "--", "src", "-o", "out"}, "build takes one SOURCE; '-o' is one too many"},
        {{"check", "--", "a", "--strict"},
         "check takes one SOURCE|DIR; '--strict' is one too many"},
        {{"check", "--strict", "--"}, "check needs SOURCE|DIR"},
        {{"schema", "--", "-o", "file"}, "schema takes nothing, or -o FILE"},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(arguments.empty() ? "" : arguments.front());
        const testing::ToolResult result = RunTool(arguments);
        EXPECT_EQ(result.code, 2);
        EXPECT_EQ(result.err.rfind("vartomel-world: " + message + "\nusage: vartomel-world ", 0),
                  0u)
            << result.err;
    }
    const testing::ToolResult version = RunTool({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind("vartomel-world ", 0), 0u);
    EXPECT_GT(version.out.size(), std::string("vartomel-world \n").size());
}

// Output that cannot be written fails a run that would have succeeded (exit
// 1); a run that failed anyway keeps its own code. Either way stderr says so.
TEST(WorldToolHelp, OutputThatCannotBeWrittenFailsTheRun) {
    const std::vector<std::pair<std::vector<std::string>, int>> cases = {
        {{"--version"}, 1},
        {{"schema"}, 1},
        {{"check", "/nonexistent/world"}, 2},
    };
    for (const auto& [arguments, code] : cases) {
        SCOPED_TRACE(arguments.front());
        std::ostream lost(nullptr);  // a stream that takes nothing
        std::ostringstream err;
        EXPECT_EQ(RunVartomelWorld(arguments, lost, err), code);
        EXPECT_NE(err.str().find("vartomel-world: cannot write to standard output"),
                  std::string::npos)
            << err.str();
    }
}

TEST(WorldToolHelp, TheBinaryExitsWithTheToolsCodes) {
    testing::TempDir dir;
    const auto run = [&](const std::string& arguments) {
        const testing::ProgramResult result =
            testing::RunProgram({VARTOMEL_WORLD_BINARY, testing::WordsOf(arguments)});
        testing::WriteText(dir.Path() / "out.txt", result.output + result.errors);
        return result.exitCode;
    };
    testing::WriteText(dir.Path() / "source" / "world.yaml",
                       "locations: {a: {exits: {north: b}}}\n");
    EXPECT_EQ(run("--help"), 0);
    EXPECT_EQ(run("build " + dir.File("source") + " -o " + dir.File("world")), 2);
    EXPECT_NE(testing::ReadText(dir.Path() / "out.txt")
                  .find("world.yaml:1:32: error: unknown location \"b\""),
              std::string::npos)
        << testing::ReadText(dir.Path() / "out.txt");
    testing::WriteText(dir.Path() / "source" / "world.yaml", "locations: {a: {}}\n");
    EXPECT_EQ(run("build " + dir.File("source") + " -o " + dir.File("world")), 0);
    EXPECT_EQ(run("check " + dir.File("world")), 0);
    EXPECT_EQ(run("check " + dir.File("world") + " --strict"), 1);
}

}  // namespace
}  // namespace vartomel

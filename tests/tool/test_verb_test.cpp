// vartomel-world test: an author's walkthrough and tests of a small world,
// passing, failing with the first difference shown, and blessed.

#include <gtest/gtest.h>

#include "tests/support/source_folder.hpp"

namespace vartomel {
namespace {

namespace fs = std::filesystem;
using testing::ReadText;
using testing::RunTool;
using testing::WriteText;

constexpr const char* kWorld =
    "intro: Start.\n"
    "ending: Konec.\n"
    "locations:\n"
    "  forest: {description: Les., exits: {north: out, south: pit}}\n"
    "  pit:\n"
    "    description: Jáma.\n"
    "    dangers: [{needs: rope, death: Spadl jsi.}]\n"
    "items:\n"
    "  rope: {name: Lano}\n";

TEST(TestVerb, RunsTheWalkthroughAndEachTestAndShowsTheFirstDifference) {
    const testing::SourceFolder folder(kWorld);
    const fs::path source = folder.Source();
    WriteText(source / "walkthrough.txt", "s\n");
    WriteText(source / "tests" / "fall.keys", "j\n");
    const auto test = [&](std::vector<std::string> flags = {}) {
        std::vector<std::string> arguments = {"test", source.string()};
        arguments.insert(arguments.end(), flags.begin(), flags.end());
        return RunTool(arguments);
    };

    const testing::ToolResult missing = test();
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.out.find("FAIL tests/fall: tests/fall.expected is missing"),
              std::string::npos)
        << missing.out;

    const testing::ToolResult blessed = test({"--bless"});
    EXPECT_EQ(blessed.code, 0) << blessed.out << blessed.err;
    const std::string expected = ReadText(source / "tests" / "fall.expected");
    EXPECT_NE(expected.find("> j\nJáma.\n"), std::string::npos) << expected;
    EXPECT_NE(expected.find("Spadl jsi."), std::string::npos) << expected;

    const testing::ToolResult passing = test();
    EXPECT_EQ(passing.code, 0) << passing.out;
    EXPECT_NE(passing.out.find("ok   walkthrough.txt reaches the ending\nok   tests/fall\n"
                               "ok   solve: 1 position, search complete, 1 death, no dead end\n"
                               "test: 3 passed, 0 failed\n"),
              std::string::npos)
        << passing.out;

    // The world changed under the test: its first differing line is shown.
    WriteText(source / "world.yaml",
              std::string(kWorld).replace(std::string(kWorld).find("Jáma."), 6, "Díra."));
    const testing::ToolResult differing = test();
    EXPECT_EQ(differing.code, 1);
    const std::string before = expected.substr(0, expected.find("Jáma."));
    const auto line = std::count(before.begin(), before.end(), '\n') + 1;
    EXPECT_NE(
        differing.out.find("FAIL tests/fall: the transcript differs from "
                           "tests/fall.expected at line " +
                           std::to_string(line) + ":\n  expected: Jáma.\n  actual:   Díra.\n"),
        std::string::npos)
        << differing.out;

    // A walkthrough that does not reach the ending fails; a source error is 2.
    WriteText(source / "walkthrough.txt", "j\n");
    EXPECT_NE(test().out.find("FAIL walkthrough.txt: the script did not reach the world's ending"),
              std::string::npos);
    // A walkthrough or test that is there but cannot be read fails, named as
    // such, and the other tests still run.
    fs::remove(source / "walkthrough.txt");
    fs::create_directory(source / "walkthrough.txt");
    const testing::ToolResult unreadable = test();
    EXPECT_EQ(unreadable.code, 1);
    EXPECT_NE(unreadable.out.find("FAIL " + (source / "walkthrough.txt").string() +
                                  ": is a folder, not a regular file (it cannot be read)\n"),
              std::string::npos)
        << unreadable.out;
    EXPECT_EQ(unreadable.out.find("missing"), std::string::npos) << unreadable.out;
    EXPECT_NE(unreadable.out.find("test: "), std::string::npos) << unreadable.out;
    WriteText(source / "world.yaml", "locations: {a: {exits: {north: b}}}\n");
    const testing::ToolResult broken = test();
    EXPECT_EQ(broken.code, 2);
    EXPECT_NE(broken.err.find("unknown location \"b\""), std::string::npos) << broken.err;
}

// The solver runs with the tests: a dead end it finds fails them until the
// author lists it as meant in tests/dead-ends.txt.
TEST(TestVerb, ADeadEndTheSolverFindsFailsUnlessListedAsMeant) {
    const testing::SourceFolder folder(
        "intro: Břeh.\n"
        "ending: Venku.\n"
        "locations:\n"
        "  shore: {description: Břeh., exits: {north: out, east: island}}\n"
        "  island: {description: Ostrov.}\n");
    const fs::path source = folder.Source();
    WriteText(source / "walkthrough.txt", "s\n");
    const testing::ToolResult failing = RunTool({"test", source.string()});
    EXPECT_EQ(failing.code, 1);
    EXPECT_NE(failing.out.find("FAIL solve: dead end: after \"v\" in shore the game can no longer "
                               "be won (v); if it is meant, list \"shore v\" in "
                               "tests/dead-ends.txt\n"),
              std::string::npos)
        << failing.out;

    WriteText(source / "tests" / "dead-ends.txt", "# the island is a trap\nshore v\n");
    const testing::ToolResult passing = RunTool({"test", source.string()});
    EXPECT_EQ(passing.code, 0) << passing.out;
    EXPECT_NE(passing.out.find("search complete, 0 deaths, only deliberate dead ends\n"),
              std::string::npos)
        << passing.out;
}

}  // namespace
}  // namespace vartomel

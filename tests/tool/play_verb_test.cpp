#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "tests/support/signalled_tool.hpp"
#include "tests/support/temp_dir.hpp"
#include "tool/player_verbs.hpp"
#include "tool/world_tool_verbs.hpp"

namespace vartomel {
namespace {

struct PlayVerbFixture : ::testing::Test {
    PlayVerbFixture() {
        source.Write("world.yaml",
                     Bytes("intro: Start.\nending: Konec.\n"
                           "locations:\n"
                           "  forest: {description: Les., exits: {north: out, south: glade}}\n"
                           "  glade: {description: Palouk., exits: {north: forest}}\n"
                           "raw:\n  lokace.dta:\n    bytes:\n"
                           "      - {record: 1, offset: 6, hex: \"0900\"}\n"));
        std::ostringstream built, failures;
        EXPECT_EQ(
            RunVartomelWorld({"build", source.Path().string(), "-o", world.Dir(), "--unchecked"},
                             built, failures),
            0)
            << failures.str();
    }
    static std::vector<unsigned char> Bytes(std::string_view text) {
        return {text.begin(), text.end()};
    }
    int Play(std::string_view script, std::vector<std::string> flags = {}) {
        keys.Write("keys.txt", Bytes(script));
        std::vector<std::string> arguments = {"play", world.Dir(), "--keys", keys.File("keys.txt")};
        arguments.insert(arguments.end(), flags.begin(), flags.end());
        out.str({});
        err.str({});
        return RunVartomelWorld(arguments, out, err);
    }

    testing::TempDir source, world, keys;
    std::ostringstream out, err;
};

TEST_F(PlayVerbFixture, ExpectEndingTellsWhetherTheScriptReachedIt) {
    EXPECT_EQ(Play("s\n", {"--expect-ending"}), 0) << err.str();
    EXPECT_NE(out.str().find("> s\nKonec."), std::string::npos) << out.str();
    EXPECT_EQ(Play("j\n", {"--expect-ending"}), 1);
    EXPECT_NE(err.str().find("did not reach the world's ending"), std::string::npos) << err.str();
    EXPECT_EQ(Play("j\n"), 0);
}

TEST_F(PlayVerbFixture, TheScreenFollowsTheTranscriptWhenAskedFor) {
    EXPECT_EQ(Play("o\n", {"--screen"}), 0);
    EXPECT_NE(out.str().find("Co si myslí CPU"), std::string::npos) << out.str();
    EXPECT_EQ(Play("o\n"), 0);
    EXPECT_EQ(out.str().find("Co si myslí CPU"), std::string::npos);
}

TEST_F(PlayVerbFixture, ARuntimeErrorExitsWithItsNumberAfterTheTranscript) {
    // The glade's east exit names location 9 of two.
    EXPECT_EQ(Play("j\nv\n"), 201);
    EXPECT_NE(out.str().find("> v\n"), std::string::npos) << out.str();
    EXPECT_NE(err.str().find("hra.dta: record 8 (exit V of location 2)"), std::string::npos)
        << err.str();
}

TEST_F(PlayVerbFixture, ABadScriptOrUsageExitsWithTwo) {
    EXPECT_EQ(Play("o\n<F13>\n"), 2);
    EXPECT_NE(err.str().find("line 2: unknown key <F13>"), std::string::npos) << err.str();
    out.str({});
    err.str({});
    EXPECT_EQ(RunVartomelWorld({"play", world.Dir()}, out, err), 2);
    EXPECT_NE(err.str().find("vartomel-world: play needs --keys SCRIPT\n"), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("vartomel-world play DIR --keys SCRIPT [--from LOCATION] [--with "
                             "ITEM,...] [--expect-ending] [--screen]"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(RunVartomelWorld({"play", "--help"}, out, err), 0);
    EXPECT_NE(out.str().find("--expect-ending"), std::string::npos);

    // A script that cannot be read is named with what is wrong with it.
    struct Case {
        std::string script, says;
    } cases[] = {
        {keys.File("none.txt"), "there is no such file"},
        {keys.File("none") + "/a.txt", "there is no such file"},
        {world.File("lokace.kpf") + "/a.txt", "a folder on its path is not there"},
        {keys.Path().string(), "is a folder, not a regular file"},
    };
    for (const Case& c : cases) {
        err.str({});
        EXPECT_EQ(RunVartomelWorld({"play", world.Dir(), "--keys", c.script}, out, err), 2);
        EXPECT_NE(err.str().find(c.script + ": " + c.says), std::string::npos) << err.str();
    }
}

// The binary, stopped by a signal in the middle of a long script: the copy of
// the world it played in is gone, and it ends by that signal.
TEST_F(PlayVerbFixture, ASignalEndsThePlayWithoutLeavingItsCopyOfTheWorld) {
    std::string script;
    for (int k = 0; k < 200000; ++k) script += "o\n";
    keys.Write("long.txt", Bytes(script));
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const testing::TempDir temporary;
        const testing::SignalledRun run =
            testing::RunToolUntilSignalled({"play", world.Dir(), "--keys", keys.File("long.txt")},
                                           temporary, "vartomel-play-", 1, signal);
        EXPECT_EQ(run.foldersBefore, 1);  // the game had made its copy
        EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == signal)
            << run.status << " " << run.failure;
        EXPECT_EQ(run.foldersAfter, 0);
    }
}

}  // namespace
}  // namespace vartomel

// The demo world that scripts/play plays (worlds/demo): it passes every check
// and its walkthrough reaches the ending, and it passes its own tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "player/headless_player.hpp"
#include "tests/support/temp_dir.hpp"
#include "tool/world_tool_verbs.hpp"

namespace vartomel {
namespace {

TEST(DemoWorld, IsCleanAndItsWalkthroughReachesTheEnding) {
    std::ostringstream out, err;
    EXPECT_EQ(RunVartomelWorld({"check", VARTOMEL_DEMO_SOURCE, "--strict"}, out, err), kToolDone)
        << out.str() << err.str();
    testing::TempDir built;
    ASSERT_EQ(RunVartomelWorld({"build", VARTOMEL_DEMO_SOURCE, "-o", built.Dir()}, out, err),
              kToolDone)
        << err.str();
    std::ifstream in(std::string(VARTOMEL_DEMO_SOURCE) + "/walkthrough.txt");
    std::stringstream script;
    script << in.rdbuf();
    const HeadlessResult result = PlayHeadless(built.Dir(), script.str());
    EXPECT_TRUE(result.endingReached) << result.transcript;
    EXPECT_EQ(result.errorNumber, 0) << result.error;
}

// As CI runs it: the walkthrough and the author's tests of worlds/demo.
TEST(DemoWorld, PassesItsOwnTests) {
    std::ostringstream out, err;
    EXPECT_EQ(RunVartomelWorld({"test", VARTOMEL_DEMO_SOURCE}, out, err), kToolDone)
        << out.str() << err.str();
    // Each key script of tests/, the walkthrough and the solver's search.
    int scripts = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(VARTOMEL_DEMO_SOURCE) / "tests"))
        scripts += entry.path().extension() == ".keys" ? 1 : 0;
    EXPECT_NE(out.str().find("test: " + std::to_string(scripts + 2) + " passed, 0 failed"),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("ok   solve: "), std::string::npos) << out.str();
}

}  // namespace
}  // namespace vartomel

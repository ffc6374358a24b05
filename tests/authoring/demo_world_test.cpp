// The demo world that scripts/play plays (worlds/demo): it passes every check
// and its walkthrough reaches the ending.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/world_tool_verbs.hpp"
#include "player/headless_player.hpp"
#include "tests/support/temp_dir.hpp"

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

}  // namespace
}  // namespace vartomel

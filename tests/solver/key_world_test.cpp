// The benchmark's world of eight places and fifteen things: it checks clean,
// its walkthrough reaches the ending, and the key used at the shed first is
// gone before the gate, which then never opens.

#include <gtest/gtest.h>

#include "tests/support/source_folder.hpp"

namespace vartomel {
namespace {

using testing::RunTool;
using testing::TempDir;

TEST(KeyWorld, IsWonByTheWalkthroughAndLostByTheKeyUsedAtTheShed) {
    ASSERT_EQ(RunTool({"check", VARTOMEL_KEY_WORLD_SOURCE, "--strict"}).code, 0);
    const TempDir out;
    const std::string built = out.File("world"), keys = out.File("shed.txt");
    ASSERT_EQ(RunTool({"build", VARTOMEL_KEY_WORLD_SOURCE, "-o", built}).code, 0);
    const std::string walkthrough = std::string(VARTOMEL_KEY_WORLD_SOURCE) + "/walkthrough.txt";
    const auto won = RunTool({"play", built, "--keys", walkthrough, "--expect-ending"});
    EXPECT_EQ(won.code, 0) << won.err;

    // The walkthrough's way, but the shed first.
    testing::WriteText(keys,
                       "s\ns\nseb lampa\nj\nv\nj\nseb klíč\ns\nz\nj\nv\ns\npou klíč\nj\nv\n"
                       "pou klíč\nj\n");
    const auto lost = RunTool({"play", built, "--keys", keys, "--expect-ending"});
    EXPECT_NE(lost.code, 0);
    EXPECT_NE(lost.out.find("Kůlna je otevřená."), std::string::npos) << lost.out;
}

}  // namespace
}  // namespace vartomel

#include "platform/scratch_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/runtime_error.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel {
namespace {

namespace fs = std::filesystem;

TEST(ScratchFolder, IsOurOwnAndGoesWithWhatItHolds) {
    const testing::TempDir base;
    std::string dir;
    {
        const ScratchFolder scratch(base.Path().string(), "play", "the game");
        dir = scratch.Dir();
        EXPECT_EQ(dir.rfind(base.Path().string() + "/vartomel-play-", 0), 0u) << dir;
        EXPECT_EQ(dir.back(), '/');
        struct stat info {};
        ASSERT_EQ(::stat(dir.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        fs::create_directories(dir + "a/b");
        std::ofstream(dir + "a/b/c") << "x";
        EXPECT_EQ(scratch.WithoutFolder("cannot open " + dir + "lokace.dta, nor " + dir + "x"),
                  "cannot open lokace.dta, nor x");
        scratch.Empty();
        EXPECT_TRUE(fs::is_empty(dir));
        std::ofstream(dir + "d") << "x";
    }
    EXPECT_FALSE(fs::exists(dir));

    // No folder to be had: an error that says what it was for.
    try {
        const ScratchFolder scratch(base.File("none"), "solve", "the solver");
        ADD_FAILURE() << "made " << scratch.Dir();
    } catch (const RuntimeError& error) {
        EXPECT_NE(std::string(error.what()).find("no temporary folder for the solver"),
                  std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace vartomel

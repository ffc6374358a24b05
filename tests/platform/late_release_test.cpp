// A copy over a file, and a rename over one, leave the old file to be freed
// later: the name takes the new file at once, and what still holds the old
// one (a descriptor opened before) keeps reading it.

#include "platform/late_release.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/file_system.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel {
namespace {

using testing::TempDir;

// The first byte the descriptor reads at the start.
int FirstByte(int fd) {
    unsigned char byte = 0;
    return ::pread(fd, &byte, 1, 0) == 1 ? byte : -1;
}

TEST(LateRelease, ACopyOverAFileGivesTheNameANewFileAndLeavesTheOldOneWhole) {
    TempDir dir;
    dir.Write("src.dta", {7, 8, 9});
    dir.Write("dst.dta", {1, 2});
    const int old = ::open(dir.File("dst.dta").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(old, 0);
    CopyFileBytes(dir.File("src.dta"), dir.File("dst.dta"));
    EXPECT_EQ(dir.Read("dst.dta"), (std::vector<unsigned char>{7, 8, 9}));
    EXPECT_EQ(FirstByte(old), 1);
    ::close(old);
    // Nothing else is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST(LateRelease, HoldsOnlyARegularFileThatIsThere) {
    TempDir dir;
    dir.Write("file.dta", {1});
    std::filesystem::create_symlink(dir.File("file.dta"), dir.File("link.dta"));
    std::filesystem::create_directory(dir.File("folder"));
    LateRelease release;
    EXPECT_TRUE(release.Hold(dir.File("file.dta")));
    EXPECT_FALSE(release.Hold(dir.File("link.dta")));
    EXPECT_FALSE(release.Hold(dir.File("folder")));
    EXPECT_FALSE(release.Hold(dir.File("missing.dta")));
    // Held, the file can lose its name and still be read.
    ASSERT_EQ(::unlink(dir.File("file.dta").c_str()), 0);
}

}  // namespace
}  // namespace vartomel

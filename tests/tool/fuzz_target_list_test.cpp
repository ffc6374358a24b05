// The fuzz targets are listed once, in fuzz/targets.txt: the build, the fuzz
// script and CI read it; the table of fuzz/README.md must name the same
// targets, in the same order, and each must have its source file.

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/source_folder.hpp"

namespace vartomel {
namespace {

namespace fs = std::filesystem;

const fs::path kFuzz = fs::path(__FILE__).parent_path().parent_path().parent_path() / "fuzz";

TEST(FuzzTargetList, TheReadmeAndTheSourcesFollowTheList) {
    std::vector<std::string> listed, described;
    std::istringstream list(testing::ReadText(kFuzz / "targets.txt"));
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#') listed.push_back(line.substr(0, line.find(' ')));
    std::istringstream readme(testing::ReadText(kFuzz / "README.md"));
    bool inTargets = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.starts_with("| Target | Its input")) inTargets = true;
        if (inTargets && line.empty()) break;
        if (inTargets && line.starts_with("| `"))
            described.push_back(line.substr(3, line.find('`', 3) - 3));
    }
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(described, listed);
    for (const std::string& target : listed)
        EXPECT_TRUE(fs::exists(kFuzz / (target + "_fuzzer.cpp"))) << target;
}

}  // namespace
}  // namespace vartomel

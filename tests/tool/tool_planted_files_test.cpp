// A hard link at the name of a file in a world folder may lead to any file
// outside it: every verb of vartomel-world that writes into a world folder
// makes its files anew there, and never writes the file the link leads to.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "player/headless_player.hpp"
#include "tests/support/planted_files.hpp"
#include "tests/support/source_folder.hpp"

namespace vartomel {
namespace {

namespace fs = std::filesystem;

using testing::kSmallWorld;

TEST(ToolPlantedFiles, NoVerbWritesTheFileAHardLinkInTheFolderLeadsTo) {
    // A built world after a game saved in it, unpacked: every kind of file a
    // verb reads or replaces is there.
    const testing::SourceFolder source(kSmallWorld);
    ASSERT_EQ(source.Build().code, 0);
    const std::string built = source.Out().string() + "/";
    ASSERT_EQ(PlayHeadlessIn(built, ParseKeyScript("seb hrnek\nsave\n")).errorNumber, 0);
    ASSERT_EQ(testing::RunTool({"unpack", built}).code, 0);

    const std::vector<std::vector<std::string>> verbs = {
        {"build", source.Source().string(), "-o"}, {"unpack"}, {"pack"}, {"demo"}};
    for (const std::vector<std::string>& verb : verbs) {
        for (const std::string& name : testing::EveryNameInAWorldFolder()) {
            SCOPED_TRACE(verb[0] + " with " + name + " " +
                         testing::NameOf(testing::Plant::kHardLink));
            testing::TempDir dir;
            for (const auto& entry : fs::directory_iterator(built))
                fs::copy_file(entry.path(), dir.Path() / entry.path().filename());
            testing::PlantedFile planted(dir, name, testing::Plant::kHardLink);
            std::vector<std::string> arguments = verb;
            arguments.push_back(dir.Dir());
            const testing::ToolResult result = testing::RunTool(arguments);
            EXPECT_EQ(result.code, 0) << result.err;
            EXPECT_TRUE(planted.OutsideUnchanged());
        }
    }
}

}  // namespace
}  // namespace vartomel

// The demo world's tour (worlds/demo/tests/every-place-and-thing.keys) shows
// every place, every item and every creature the world holds: the test
// takes the list from the world source, so a place or thing added later and
// left out of the tour is caught.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "platform/cp852.hpp"
#include "source/source_reader.hpp"
#include "tests/support/source_folder.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel {
namespace {

// The first line of a text in code page 852, as the transcript writes it.
std::string FirstLine(const SourceText& text) {
    std::string line = Cp852ToUtf8(text.bytes.substr(0, text.bytes.find('\r')));
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

TEST(DemoWorldTour, ShowsEveryPlaceItemAndCreature) {
    MessageLog log;
    const SourceWorld world = ReadWorldSource(VARTOMEL_DEMO_SOURCE, log);
    ASSERT_FALSE(log.HasErrors()) << log.Report();

    testing::TempDir built;
    ASSERT_EQ(testing::RunTool({"build", VARTOMEL_DEMO_SOURCE, "-o", built.Dir()}).code, 0);
    const testing::ToolResult tour =
        testing::RunTool({"play", built.Dir(), "--keys",
                          std::string(VARTOMEL_DEMO_SOURCE) + "/tests/every-place-and-thing.keys",
                          "--expect-ending"});
    EXPECT_EQ(tour.code, 0) << "the tour does not reach the ending";
    const std::string& transcript = tour.out;
    std::set<std::string> lines;
    std::istringstream in(transcript);
    for (std::string line; std::getline(in, line);) lines.insert(line);
    const auto shown = [&](const SourceText& text) { return lines.count(FirstLine(text)) > 0; };

    for (const SourceLocation& location : world.locations)
        EXPECT_TRUE(shown(location.description)) << "place " << location.id << " is not shown";
    for (const SourceItem& item : world.items) {
        bool examined = shown(item.examine) && !item.examine.bytes.empty();
        for (const SourceText& text : item.stagedExamine) examined = examined || shown(text);
        EXPECT_TRUE(examined) << "item " << item.id << " is not examined";
    }
    for (const SourceCreature& creature : world.creatures)
        EXPECT_TRUE(shown(creature.text)) << "creature " << creature.id << " is not examined";
}

}  // namespace
}  // namespace vartomel

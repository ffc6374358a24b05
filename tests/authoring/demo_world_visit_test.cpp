// The demo world's tour (worlds/demo/tests/every-place-and-thing.keys) shows
// every place, every item and every creature the world holds: the test
// takes the list from the world source, so a place or thing added later and
// left out of the tour is caught.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "authoring/source_reader.hpp"
#include "platform/cp852.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel {
namespace {

// What a command of the author's tool prints; the exit code goes to `code`.
std::string RunTool(const std::string& arguments, int& code) {
    const std::string command = std::string(VARTOMEL_WORLD_BINARY) + " " + arguments;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        code = -1;
        return {};
    }
    std::string out;
    std::array<char, 4096> buffer{};
    while (const std::size_t got = fread(buffer.data(), 1, buffer.size(), pipe.get()))
        out.append(buffer.data(), got);
    code = pclose(pipe.release());
    return out;
}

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
    int code = 0;
    RunTool(std::string("build ") + VARTOMEL_DEMO_SOURCE + " -o " + built.Dir(), code);
    ASSERT_EQ(code, 0);
    const std::string transcript =
        RunTool("play " + built.Dir() + " --keys " + VARTOMEL_DEMO_SOURCE +
                    "/tests/every-place-and-thing.keys --expect-ending",
                code);
    EXPECT_EQ(code, 0) << "the tour does not reach the ending";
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

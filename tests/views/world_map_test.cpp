// vartomel-world map: the graph of the documented example, a one-way exit,
// a built world, the files it writes, and the demo's map in the docs.

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/source_folder.hpp"

namespace vartomel {
namespace {

namespace fs = std::filesystem;
using testing::RunTool;

TEST(WorldMap, TheDocumentedExampleShowsItsPlacesExitsDangersAndTriggers) {
    const testing::SourceFolder example(testing::DocumentedFile("world.yaml"));
    const testing::ToolResult map = RunTool({"map", example.Source().string()});
    ASSERT_EQ(map.code, 0) << map.err;
    for (const char* line : {
             "digraph world {",
             "  \"clearing\" [label=\"clearing\\nStojíš na mýtině uprostřed hlubokého …\", "
             "peripheries=2];",
             "  \"ravine\" [label=\"ravine\\nStojíš na okraji rokle. Dno …\\ndanger: dies without "
             "lamp (Lampa)\", color=red3];",
             "  \"hut\" [label=\"hut\\nJsi ve staré dřevěné chatě. …\\nbarrier: not with rope "
             "(Lano)\"];",
             "  \"hut_open\" [label=\"hut_open (template)\\nTruhla v rohu chaty je …\", "
             "style=\"rounded,dashed\", color=gray40];",
             "  \"out\" [label=\"the way out\", shape=doublecircle];",
             "  \"clearing\" -> \"path\" [label=\"north / south\", dir=both];",
             "  \"clearing\" -> \"out\" [label=\"south\"];",
             "  \"path\" -> \"ravine\" [label=\"west / east\", dir=both];",
             "  \"hut_open\" -> \"path\" [label=\"west\", color=gray40, fontcolor=gray40];",
             "  \"hut_open\" -> \"hut\" [label=\"use key (Starý klíč) in hut\", style=dotted, "
             "color=blue, fontcolor=blue, constraint=false];",
         }) {
        EXPECT_NE(map.out.find(std::string(line) + "\n"), std::string::npos) << line << "\n"
                                                                             << map.out;
    }
    // Nothing of the example is one way.
    EXPECT_EQ(map.out.find("one way"), std::string::npos);

    const testing::SourceFolder oneWay("locations:\n  a: {exits: {north: b}}\n  b: {}\n");
    EXPECT_NE(RunTool({"map", oneWay.Source().string()})
                  .out.find("  \"a\" -> \"b\" [label=\"north (one way)\", style=dashed];\n"),
              std::string::npos);
}

TEST(WorldMap, ABuiltWorldIsMappedAndTheFilesAreWritten) {
    const testing::SourceFolder example(testing::DocumentedFile("world.yaml"));
    ASSERT_EQ(example.Build().code, 0);
    const testing::ToolResult built = RunTool({"map", example.Out().string()});
    EXPECT_EQ(built.code, 0) << built.err;
    EXPECT_NE(built.out.find("\"location_1\" -> \"location_2\" [label=\"north / south\", "
                             "dir=both];"),
              std::string::npos)
        << built.out;

    const fs::path svg = example.dir.Path() / "map.svg";
    const testing::ToolResult drawn =
        RunTool({"map", example.Source().string(), "-o", svg.string()});
    EXPECT_EQ(drawn.code, 0) << drawn.err;
    EXPECT_EQ(testing::ReadText(example.dir.Path() / "map.dot"),
              RunTool({"map", example.Source().string()}).out);
    const bool hasDot = std::system("command -v dot >/dev/null 2>&1") == 0;
    EXPECT_EQ(fs::exists(svg), hasDot) << drawn.err;
    if (hasDot) {
        EXPECT_NE(testing::ReadText(svg).find("<svg"), std::string::npos);
    }

    const testing::ToolResult wrong = RunTool(
        {"map", example.Source().string(), "-o", (example.dir.Path() / "map.gif").string()});
    EXPECT_EQ(wrong.code, 2);
    EXPECT_NE(wrong.err.find("map writes FILE.dot, FILE.svg or FILE.png"), std::string::npos);
}

// docs/demo-map.dot, which docs/world-format.md shows drawn, is the demo's map as it is.
TEST(WorldMap, TheDemosMapInTheDocsIsCurrent) {
    const fs::path docs = fs::path(__FILE__).parent_path().parent_path().parent_path() / "docs";
    EXPECT_EQ(testing::ReadText(docs / "demo-map.dot"), RunTool({"map", VARTOMEL_DEMO_SOURCE}).out)
        << "rewrite it: vartomel-world map worlds/demo -o docs/demo-map.svg";
}

}  // namespace
}  // namespace vartomel

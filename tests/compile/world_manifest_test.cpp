// The manifest of a built world (world.json): the world's files in the
// folder and nothing else, the title, the intro and the logo as UTF-8 lines;
// its title read back by pack and decompile, and a damaged one read as none.

#include "compile/world_manifest.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packing/shipped_files.hpp"
#include "platform/cp852.hpp"
#include "tests/support/source_folder.hpp"

namespace vartomel {
namespace {

using testing::ReadText;
using testing::SourceFolder;
using testing::WriteText;

// The manifest as build writes it for the world's files in the folder.
std::string ExpectedManifest(const std::filesystem::path& folder, const std::string& titleLine) {
    const auto files = testing::FolderFiles(folder);
    std::string names;
    for (const ShippedFile& shipped : ShippedFiles(Shipment::kWorld)) {
        if (!files.count(shipped.name)) continue;
        names += names.empty() ? "\n" : ",\n";
        names += "    \"" + shipped.name + "\"";
    }
    return "{\n" + titleLine + "  \"files\": [" + names +
           "\n  ],\n"
           "  \"intro\": [\n    \"Vítej na \\\"ostrově\\\".\",\n    \"\",\n    \"Rozhlédni se.\"\n"
           "  ],\n"
           "  \"logo\": [\n    \"  OSTROV\",\n    \"\"\n  ]\n}\n";
}

// With and without the optional files and the title.
struct BuildCase {
    const char* name;
    const char* extraYaml;
    const char* titleLine;
    bool closing;
};
const BuildCase kBuildCases[] = {
    {"no title, no closing lines", "", "", false},
    {"a title and closing lines", "title: Racčí \"ostrov\"\nclosing: Konec.\n",
     "  \"title\": \"Racčí \\\"ostrov\\\"\",\n", true},
};

TEST(WorldManifest, ListsTheWorldsFilesInTheFolderWithTheTitleIntroAndLogo) {
    for (const BuildCase& c : kBuildCases) {
        SCOPED_TRACE(c.name);
        const SourceFolder folder(std::string(c.extraYaml) +
                                      "intro: |\n  Vítej na \"ostrově\".\n\n  Rozhlédni se.\n" +
                                      "locations:\n  room: {description: Pokoj., exits: {north: "
                                      "out}}\n",
                                  "Pomoc.\n", "  OSTROV\n\n");
        const testing::ToolResult built = folder.Build();
        ASSERT_EQ(built.code, 0) << built.err;
        EXPECT_EQ(testing::FolderFiles(folder.Out()).count("closing.txt"), c.closing ? 1u : 0u);
        EXPECT_EQ(ReadText(folder.Out() / kWorldManifestName),
                  ExpectedManifest(folder.Out(), c.titleLine));
        EXPECT_EQ(ManifestTitle(folder.Out().string() + "/"),
                  Utf8ToCp852(c.closing ? "Racčí \"ostrov\"" : ""));
    }
}

TEST(WorldManifest, ItsTitleIsKeptByPackAndComesBackThroughDecompile) {
    const SourceFolder folder(std::string("title: Sklep\n") + testing::kSmallWorld);
    ASSERT_EQ(folder.Build().code, 0);
    const std::string dir = folder.Out().string() + "/";
    ASSERT_EQ(testing::RunTool({"unpack", dir}).code, 0);
    const testing::ToolResult packed = testing::RunTool({"pack", dir});
    ASSERT_EQ(packed.code, 0) << packed.err;
    EXPECT_EQ(ManifestTitle(dir), "Sklep");
    EXPECT_NE(ReadText(folder.Out() / kWorldManifestName).find("\"Start.\""), std::string::npos);

    const std::filesystem::path source = folder.dir.Path() / "decompiled";
    const testing::ToolResult back = testing::RunTool({"decompile", dir, "-o", source.string()});
    ASSERT_EQ(back.code, 0) << back.err;
    EXPECT_NE(ReadText(source / "world.yaml").find("\ntitle: Sklep\n"), std::string::npos)
        << ReadText(source / "world.yaml");
}

TEST(WorldManifest, ATitleOfMoreThanOneLineOrNameLengthIsRefused) {
    for (const char* title : {"\"Dva\\nřádky\"", "Ostrov, kde se ztratil maják i strážce"}) {
        SCOPED_TRACE(title);
        const SourceFolder folder(std::string("title: ") + title + "\n" + testing::kSmallWorld);
        const testing::ToolResult built = folder.Build();
        EXPECT_EQ(built.code, 2);
        EXPECT_NE(built.err.find("the title"), std::string::npos) << built.err;
    }
}

// A manifest that cannot be read gives no title, and pack says it is lost.
TEST(WorldManifest, ADamagedManifestHasNoTitle) {
    const char* const kDamaged[] = {
        "",
        "{",
        "[\"title\"]",
        "{\"title\": 1}",
        "{\"title\": \"a\" \"b\"}",
        "{\"title\": \"\\x41\"}",
        "{\"title\": \"\\ud800\"}",
        "{\"title\": \"\\udc00\\ud800\"}",
        "{\"title\": \"a\nb\"}",
        "{\"files\": [\"a\",]}",
        "{\"title\": \"a\"} {}",
        "{\"title\": \"\\u00e",
    };
    testing::TempDir dir;
    for (const char* text : kDamaged) {
        SCOPED_TRACE(text);
        WriteText(dir.Path() / kWorldManifestName, text);
        EXPECT_EQ(ManifestTitle(dir.Dir()), std::nullopt);
    }
    WriteText(dir.Path() / kWorldManifestName,
              "{\"files\": [], \"title\": \"\\u0052a\\u0063\\u010d\\u00ed \\/ \\ud83d\\ude00\"}");
    EXPECT_EQ(ManifestTitle(dir.Dir()), Utf8ToCp852("Racčí / "));
    EXPECT_EQ(ManifestTitle(dir.Dir() + "nothing/"), std::nullopt);

    const SourceFolder folder(std::string("title: Sklep\n") + testing::kSmallWorld);
    ASSERT_EQ(folder.Build().code, 0);
    const std::string built = folder.Out().string() + "/";
    ASSERT_EQ(testing::RunTool({"unpack", built}).code, 0);
    WriteText(folder.Out() / kWorldManifestName, "{");
    const testing::ToolResult packed = testing::RunTool({"pack", built});
    ASSERT_EQ(packed.code, 0) << packed.err;
    EXPECT_NE(packed.err.find("the world's title is not kept"), std::string::npos) << packed.err;
    EXPECT_EQ(ManifestTitle(built), "");
}

}  // namespace
}  // namespace vartomel

// vartomel-world publish: the world built into the template's one slot,
// FILE the only file written, and the clear errors of a missing template, a
// file that is no template, a world that does not build and a folder as FILE.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/source_folder.hpp"
#include "tool/published_page.hpp"

namespace vartomel {
namespace {

namespace fs = std::filesystem;
using testing::FolderFiles;
using testing::ReadText;
using testing::RunTool;
using testing::WriteText;

constexpr const char* kTemplate =
    "<!doctype html><body><script type=\"application/json\" id=\"vartomel-world\">"
    "\"vartomel-world-slot\"</script><script>boot()</script></body>\n";

struct PublishFixture : ::testing::Test {
    PublishFixture() { WriteText(site / kPublishTemplateFile, kTemplate); }

    testing::ToolResult Publish(const fs::path& from, std::vector<std::string> more = {}) {
        std::vector<std::string> arguments = {"publish",     from.string(), "-o",
                                              page.string(), "--site",      site.string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return RunTool(arguments);
    }

    testing::SourceFolder source{testing::kSmallWorld};
    fs::path site = source.dir.Path() / "site";
    fs::path out = source.dir.Path() / "out";
    fs::path page = out / "game.html";
};

TEST(PublishedPage, Base64IsTheStandardOne) {
    using namespace std::literals;
    const std::pair<std::string_view, std::string_view> cases[] = {{""sv, ""sv},
                                                                   {"f"sv, "Zg=="sv},
                                                                   {"fo"sv, "Zm8="sv},
                                                                   {"foo"sv, "Zm9v"sv},
                                                                   {"foob"sv, "Zm9vYg=="sv},
                                                                   {"fooba"sv, "Zm9vYmE="sv},
                                                                   {"foobar"sv, "Zm9vYmFy"sv},
                                                                   {"\xff\xfe\0"sv, "//4A"sv}};
    for (const auto& [bytes, expected] : cases) EXPECT_EQ(Base64(bytes), expected);
}

TEST(PublishedPage, TheSlotTakesTheWorldInTheOrderOfItsNames) {
    const std::optional<std::string> page =
        FillPublishTemplate("<a>\"vartomel-world-slot\"</a>", "a\"b</script>",
                            {{"seber.kpf", "xyz"}, {"data.cfg", "ab"}});
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(*page,
              "<a>{\"name\":\"a\\\"b\\u003c/script>\",\"files\":"
              "{\"data.cfg\":\"YWI=\",\"seber.kpf\":\"eHl6\"}}</a>");
    // No slot, or two: no template.
    EXPECT_FALSE(FillPublishTemplate("<a></a>", "w", {}));
    EXPECT_FALSE(FillPublishTemplate("\"vartomel-world-slot\"\"vartomel-world-slot\"", "w", {}));
}

TEST_F(PublishFixture, WritesOnlyThePageWithTheBuiltWorldInIt) {
    const auto sourceBefore = FolderFiles(source.Source());
    const testing::ToolResult result = Publish(source.Source());
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_NE(result.out.find("published " + page.string()), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "");
    // The page is the only file written: the source and the site are as they were.
    EXPECT_EQ(FolderFiles(out).size(), 1u);
    EXPECT_EQ(FolderFiles(source.Source()), sourceBefore);
    EXPECT_EQ(FolderFiles(site).size(), 1u);

    // The slot holds every file build writes, named after the source's folder.
    ASSERT_EQ(source.Build().code, 0);
    const std::string text = ReadText(page);
    EXPECT_TRUE(
        text.starts_with("<!doctype html><body><script type=\"application/json\" "
                         "id=\"vartomel-world\">{\"name\":\"source\",\"files\":{"))
        << text.substr(0, 200);
    EXPECT_EQ(text.find(kWorldSlot), std::string::npos);
    const auto built = FolderFiles(source.Out());
    EXPECT_GE(built.size(), 14u);
    for (const auto& [name, bytes] : built)
        EXPECT_NE(text.find("\"" + name + "\":\"" + Base64(bytes) + "\""), std::string::npos)
            << name;
    EXPECT_TRUE(text.ends_with("}}</script><script>boot()</script></body>\n"));

    // Published again over it: the page is replaced, nothing is left beside it.
    ASSERT_EQ(Publish(source.Source()).code, 0);
    EXPECT_EQ(ReadText(page), text);
    EXPECT_EQ(FolderFiles(out).size(), 1u);
}

TEST_F(PublishFixture, EachRefusalSaysWhyAndWritesNothing) {
    const fs::path empty = source.dir.Path() / "empty";
    fs::create_directories(empty);
    const fs::path notATemplate = source.dir.Path() / "other";
    WriteText(notATemplate / kPublishTemplateFile, "<!doctype html><p>a page</p>\n");
    testing::SourceFolder broken(
        "locations:\n"
        "  room: {description: Pokoj., exits: {north: hall}}\n");
    fs::create_directories(page);  // for the case of a folder as FILE
    const fs::path folderPage = page;

    struct Case {
        const char* what;
        fs::path from, site, file;
        const char* message;
    };
    const fs::path file = out / "other.html";
    const Case cases[] = {
        {"no template", source.Source(), empty, file, "no template of a published page at "},
        {"no slot", source.Source(), notATemplate, file,
         "is no template of a published page: it has no single world slot"},
        {"no world", broken.Source(), site, file,
         "world.yaml:2:46: error: unknown location \"hall\""},
        {"a folder", source.Source(), site, folderPage, "is a folder; publish writes one file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testing::ToolResult result =
            RunTool({"publish", c.from.string(), "-o", c.file.string(), "--site", c.site.string()});
        EXPECT_EQ(result.code, 2);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(FolderFiles(out).size(), 1u);  // the folder made above, nothing else
    }
    EXPECT_NE(RunTool({"publish", source.Source().string(), "-o", file.string(), "--site",
                       empty.string()})
                  .err.find((empty / kPublishTemplateFile).string() + "; scripts/web builds"),
              std::string::npos);
}

}  // namespace
}  // namespace vartomel

// A world's own engine texts through the toolchain: build writes texts.txt,
// check holds each text to the room the screen has for it and says by how
// much it is too long, a texts.txt the game would refuse is an error of
// check and decompile, decompile writes the texts back so that they build
// to the same files, and docs/world-format.md lists every key with today's
// text and its room.

#include "packing/engine_texts.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "packing/engine_texts_file.hpp"
#include "platform/cp852.hpp"
#include "tests/support/source_folder.hpp"

namespace vartomel {
namespace {

namespace fs = std::filesystem;
using testing::FolderFiles;
using testing::ReadText;
using testing::RunTool;
using testing::WriteText;

const std::string kWorld = "locations:\n  a: {exits: {south: out}}\n";

TEST(EngineTexts, BuildWritesTheWorldsTextsInTheTablesOrder) {
    const testing::SourceFolder folder(kWorld +
                                       "texts:\n"
                                       "  position_saved: Uloženo.\n"
                                       "  refusal: Nerozumím.\n"
                                       "  demo: \"  mezery  \"\n"
                                       "  version: \"\"\n");
    ASSERT_EQ(folder.Build().code, 0);
    EXPECT_EQ(ReadText(folder.Out() / "texts.txt"),
              Utf8ToCp852("refusal=Nerozumím.\r\nposition_saved=Uloženo.\r\nversion=\r\n"
                          "demo=  mezery  \r\n"));
    // A world that sets none has no texts.txt.
    const testing::SourceFolder plain(kWorld);
    ASSERT_EQ(plain.Build().code, 0);
    EXPECT_FALSE(fs::exists(plain.Out() / "texts.txt"));
}

TEST(EngineTexts, CheckSaysHowMuchATextLongerThanItsRoomIsTooLong) {
    struct Case {
        std::string text;  // the line under texts:
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"  exits_title: Můžeš jít kam",
         "world.yaml:4:16: error: the text exits_title is 13 "
         "characters long, and the title of the exits panel has "
         "room for 12: shorten it by 1 character"},
        {"  cpu_title: " + std::string(20, 'c'),
         "world.yaml:4:14: error: the text cpu_title is 20 characters long, and the title of the "
         "CPU panel, left of the refusal's remark has room for 16: shorten it by 4 characters"},
        {"  refusal: " + std::string(52, 'r'),
         "world.yaml:4:12: error: the text refusal is 52 characters long, and the CPU panel when "
         "a command is not understood has room for 49: shorten it by 3 characters"},
        {"  position_not_saved: " + std::string(31, 'p'),
         "error: the text position_not_saved is 31 characters long, and the CPU panel when a save "
         "failed, before its reason has room for 30: shorten it by 1 character"},
        {"  status_line: " + std::string(80, 's'), "has room for 79: shorten it by 1 character"},
        {"  demo: " + std::string(90, 'd'), "has room for 80: shorten it by 10 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const testing::SourceFolder folder(kWorld + "texts:\n" + c.text + "\n");
        const testing::ToolResult result = RunTool({"check", folder.Source().string()});
        EXPECT_EQ(result.code, 2) << result.out;
        EXPECT_NE(result.out.find(c.expected), std::string::npos) << result.out;
        // build stops there too, and writes nothing.
        EXPECT_EQ(folder.Build().code, 2);
        EXPECT_FALSE(fs::exists(folder.Out()));
    }
    // Each text at its room exactly is clean.
    std::string full = kWorld + "texts:\n";
    for (const EngineTextEntry& entry : kEngineTexts)
        full += "  " + std::string(entry.key) + ": " + std::string(entry.room, 'x') + "\n";
    const testing::SourceFolder folder(full);
    const testing::ToolResult result = RunTool({"check", folder.Source().string(), "--strict"});
    EXPECT_EQ(result.code, 0) << result.out;
}

TEST(EngineTexts, AWrongTextsKeyOrValueIsAnErrorAtItsPlace) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  refusel: Ne.\n", "world.yaml:4:3: error: unknown key \"refusel\" in texts"},
        {"  refusal: \"Ne.\\nAno.\"\n",
         "error: the text refusal holds a control character; an engine text is one line of "
         "printable characters"},
        {"  refusal: [Ne]\n",
         "world.yaml:4:12: error: the text refusal must be a text, not a list"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const testing::SourceFolder folder(kWorld + "texts:\n" + text);
        const testing::ToolResult result = RunTool({"check", folder.Source().string()});
        EXPECT_EQ(result.code, 2) << result.out;
        EXPECT_NE(result.out.find(expected), std::string::npos) << result.out;
    }
}

// A built world's texts.txt: too long a text is an error at its line; a
// file the game would refuse for its form is one for check and decompile.
TEST(EngineTexts, ATextsFileOfABuiltWorldIsCheckedAtItsLines) {
    const testing::SourceFolder folder(kWorld);
    ASSERT_EQ(folder.Build().code, 0);
    const std::string dir = folder.Out().string() + "/";
    struct Case {
        std::string file;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"refusal=Ne.\r\nclock_title=Hodiny hry\r\n",
         "texts.txt:2:1: error: the text clock_title is 10 characters long, and the title of the "
         "clock panel has room for 8: shorten it by 2 characters"},
        {"refusal=Ne.\r\nrefusal\r\n",
         "texts.txt:2:1: error: a line is KEY=TEXT, and this one has no '='; the game refuses the "
         "world with this file"},
        {"refusal=Ne.\nrefusal=Ano.\n", "texts.txt:2:1: error: the key refusal is given twice"},
        {"nic=Ne.\n", "texts.txt:1:1: error: \"nic\" is no key of the engine's texts"},
        {"refusal=N\te.\n", "texts.txt:1:1: error: the text of refusal holds a control character"},
        {std::string(6000, 'x'),
         "texts.txt: error: the file is 6000 bytes, more than a texts "
         "file holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        WriteText(folder.Out() / "texts.txt", c.file);
        const testing::ToolResult check = RunTool({"check", folder.Out().string()});
        EXPECT_EQ(check.code, 2) << check.out;
        EXPECT_NE(check.out.find(dir + c.expected), std::string::npos) << check.out;
    }
    // decompile has nothing to write back of a file the game refuses.
    WriteText(folder.Out() / "texts.txt", "refusal\r\n");
    const testing::ToolResult decompile =
        RunTool({"decompile", folder.Out().string(), "-o", (folder.dir.Path() / "back").string()});
    EXPECT_EQ(decompile.code, 2);
    EXPECT_NE(decompile.err.find(dir + "texts.txt:1:1: error: a line is KEY=TEXT"),
              std::string::npos)
        << decompile.err;
    EXPECT_FALSE(fs::exists(folder.dir.Path() / "back"));
}

// build, decompile, build: the same files, texts.txt among them, for texts
// with blanks at either end, quotes, an empty one and the letters of code
// page 852; a texts.txt written by hand comes back as build writes it.
TEST(EngineTexts, DecompileWritesTheTextsBackAndTheyBuildToTheSameFiles) {
    const testing::SourceFolder folder(kWorld +
                                       "texts:\n"
                                       "  exits_title: Cesty\n"
                                       "  intro_prompt: \"Stiskni klávesu.   \"\n"
                                       "  refusal: \"Cože? \\\"Nerozumím.\\\"\"\n"
                                       "  refusal_remark: \":-)\"\n"
                                       "  demo: \" DEMO \"\n"
                                       "  version: \"\"\n"
                                       "  waiting: 'null'\n");
    ASSERT_EQ(folder.Build().code, 0);
    const fs::path source = folder.dir.Path() / "back", rebuilt = folder.dir.Path() / "rebuilt";
    ASSERT_EQ(RunTool({"decompile", folder.Out().string(), "-o", source.string()}).code, 0);
    const std::string yaml = ReadText(source / "world.yaml");
    EXPECT_NE(yaml.find("texts:\n  exits_title: Cesty\n  waiting: \"null\"\n"), std::string::npos)
        << yaml;
    ASSERT_EQ(RunTool({"build", source.string(), "-o", rebuilt.string()}).code, 0);
    EXPECT_EQ(FolderFiles(rebuilt), FolderFiles(folder.Out()));

    WriteText(folder.Out() / "texts.txt", "version=V 4\nexits_title=Ven\n");
    fs::remove_all(source);
    fs::remove_all(rebuilt);
    ASSERT_EQ(RunTool({"decompile", folder.Out().string(), "-o", source.string()}).code, 0);
    ASSERT_EQ(RunTool({"build", source.string(), "-o", rebuilt.string()}).code, 0);
    EXPECT_EQ(ReadText(rebuilt / "texts.txt"), "exits_title=Ven\r\nversion=V 4\r\n");
}

// The table of docs/world-format.md, row by row as the table of engine texts has them.
TEST(EngineTexts, TheFormatDocumentListsEveryKeyWithTodaysTextAndItsRoom) {
    std::string table;
    for (const EngineTextEntry& entry : kEngineTexts)
        table += "| `" + std::string(entry.key) + "` | `\"" + Cp852ToUtf8(entry.today.view()) +
                 "\"` | " + std::to_string(entry.room) + " | " + std::string(entry.where) + " |\n";
    const std::string doc = ReadText(fs::path(__FILE__).parent_path().parent_path().parent_path() /
                                     "docs" / "world-format.md");
    EXPECT_NE(doc.find(table), std::string::npos)
        << "docs/world-format.md lists the engine texts as:\n"
        << table;
    EXPECT_NE(doc.find("larger\nthan " + std::to_string(kMostEngineTextsFileBytes) + " bytes"),
              std::string::npos);
}

}  // namespace
}  // namespace vartomel

// Errors in a world source: each is reported at its file, line and column,
// the build exits with 2, and the output folder is left exactly as it was.

#include <gtest/gtest.h>

#include "packing/data_file_table.hpp"
#include "source/format_sections.hpp"
#include "tests/support/source_folder.hpp"

namespace vartomel {
namespace {

using testing::SourceFolder;

struct SourceErrorCase {
    const char* name;
    std::string worldYaml;
    // "world.yaml:3:24: error: ..." without the folder, up to where it is cut.
    std::string expected;
    std::string help = {};
};

std::string Repeated(const std::string& piece, int times) {
    std::string out;
    for (int k = 0; k < times; ++k) out += piece;
    return out;
}

const std::string kOneLocation = "locations:\n  here: {}\n";

std::vector<SourceErrorCase> Cases() {
    return {
        {"yaml syntax", "locations:\n  a: {exits: [north\n",
         "world.yaml:2:14: error: this \"[\" is not closed: end the list with \"]\""},
        {"unknown location", "locations:\n  a:\n    exits: {north: b}\n",
         "world.yaml:3:20: error: unknown location \"b\""},
        {"unknown item", kOneLocation + "hero: {carries: [lamp]}\n",
         "world.yaml:3:18: error: unknown item \"lamp\""},
        {"unknown creature", "locations:\n  a: {creatures: [owl]}\n",
         "world.yaml:2:19: error: unknown creature \"owl\""},
        {"duplicate id", "locations:\n  a: {}\n  b: {}\n  a: {}\n",
         "world.yaml:4:3: error: duplicate id \"a\" in locations (first at 2:3)"},
        {"character without a code page 852 byte",
         "locations:\n  a:\n    description: |\n      Sníh ☃ padá.\n",
         "world.yaml:4:12: error: the description of location a holds \"☃\" (U+2603), which code "
         "page 852 has no byte for"},
        {"closing line character without a code page 852 byte", kOneLocation + "closing: Sníh ☃\n",
         "world.yaml:3:15: error: the closing lines holds \"☃\" (U+2603), which code page 852 has "
         "no byte for"},
        {"items over capacity",
         "locations:\n  a:\n    items: [" + Repeated("x, ", 99) + "x]\nitems: {x: {}}\n",
         "world.yaml:3:310: error: the items of location a holds 100 entries; it has room for 99"},
        {"triggers over capacity",
         "locations:\n  a:\n    take_triggers:\n" +
             Repeated("      - {item: x, target: a, template: a}\n", 21) + "items: {x: {}}\n",
         "world.yaml:24:16: error: take_triggers of location a holds 21 entries; it has room for "
         "20"},
        {"staged texts over capacity",
         kOneLocation + "items:\n  x: {staged_examine: [a, b, c, d]}\n",
         "world.yaml:4:33: error: staged_examine of item x holds 4 texts; it has room for 3"},
        {"item number out of range", kOneLocation + "items:\n  x: {number: 501}\n",
         "world.yaml:4:15: error: the number of item x is 501, out of range 1..500"},
        {"pinned numbers clash", "locations:\n  a: {number: 3}\n  b: {number: 3}\n",
         "world.yaml:3:15: error: location number 3 is taken already by location a"},
        {"name too long",
         kOneLocation + "items:\n  x: {name: \"Velmi dlouhé jméno, které se nevejde\"}\n",
         "world.yaml:4:13: error: the name of item x is 36 characters long; a name holds at most "
         "30"},
        {"text too long", "locations:\n  a: {description: " + Repeated("x", 2000) + "}\n",
         "world.yaml:2:20: error: the description of location a is 2000 bytes in code page 852; a "
         "text holds at most 1999"},
        {"unknown key", "locations:\n  a: {descripton: Les}\n",
         "world.yaml:2:7: error: unknown key \"descripton\" in location a"},
        {"not a number", "locations:\n  a: {number: five}\n",
         "world.yaml:2:15: error: the number of location a must be a whole number in 1..32767"},
        {"not UTF-8", "locations:\n  a: {description: \"Les \xE9\"}\n",
         "world.yaml:2:25: error: this byte is not UTF-8"},
        {"alias", "locations:\n  a: &x {}\n  b: *x\n",
         "world.yaml:3:6: error: aliases (*name) are not used in a world source"},
        {"second document", "locations: {a: {}}\n---\nitems: {}\n",
         "world.yaml:3:1: error: a world source holds one YAML document"},
        {"no location", "items: {x: {}}\n", "world.yaml:1:1: error: the world has no location"},
        {"raw bytes past the end of their file",
         kOneLocation + "raw:\n  nogou.dta:\n    bytes: [{record: 0, offset: 5, hex: 41}]\n",
         "world.yaml:5:13: error: these raw bytes reach past the end of nogou.dta (0 records)"},
        {"raw records of a one-record file", kOneLocation + "raw:\n  geroj.dta: {records: 2}\n",
         "world.yaml:4:24: error: geroj.dta holds exactly one record"},
        {"raw bytes that are no hex",
         kOneLocation + "raw:\n  pred.dta: {bytes: [{record: 0, offset: 0, hex: 5g}]}\n",
         "world.yaml:4:50: error: hex is an even number of hexadecimal digits"},
        // Found by fuzzing: the refused run, copied as no bytes into a file of none.
        {"raw bytes without hex in a world without a location",
         "raw:\n  lokace.dta:\n    bytes: [{hex}]\n",
         "world.yaml:3:17: error: hex is an even number of hexadecimal digits"},
        {"help text character", kOneLocation,
         "help.txt:2:7: error: \"€\" (U+20AC) has no byte in code page 852", "Nápověda\nCena: €\n"},
    };
}

TEST(SourceErrors, EachNamesItsPlaceExitsWithTwoAndLeavesTheOutputAsItWas) {
    for (const SourceErrorCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const SourceFolder folder(c.worldYaml, c.help);
        // The output folder holds a world already: the failed build must not touch it.
        testing::WriteText(folder.Out() / "lokace.kpf", "old world");
        const auto before = testing::FolderFiles(folder.Out());

        const testing::ToolResult result = folder.Build();
        EXPECT_EQ(result.code, 2);
        const std::string expected = (folder.Source() / c.expected).string();
        EXPECT_NE(result.err.find(expected), std::string::npos) << result.err;
        EXPECT_EQ(testing::MessageFaults(result.err), "");
        EXPECT_EQ(testing::FolderFiles(folder.Out()), before);
        // Nothing is left beside it either: the source, the world and nothing else.
        EXPECT_EQ(testing::FolderFiles(folder.dir.Path()).size(), 2u);
    }
}

TEST(SourceErrors, ANewAuthorsCommonestMistakesSayWhatToWriteInstead) {
    const std::vector<SourceErrorCase> cases = {
        {"a misspelt id", "hero: {carries: [lampa]}\n" + kOneLocation + "items: {lamp: {}}\n",
         "world.yaml:1:18: error: unknown item \"lampa\"; did you mean \"lamp\"?"},
        {"an exit to nowhere", "locations:\n  hut: {exits: {north: forest}}\n",
         "world.yaml:2:24: error: unknown location \"forest\" (an exit leads to a location of "
         "locations, or out of the world with out)"},
        {"a tab", "locations:\n  hut:\n\tdescription: Chata.\n",
         "world.yaml:3:1: error: a tab stands in the indentation here; YAML indents with spaces "
         "only: write spaces instead"},
        {"a text too long", "locations:\n  a: {description: " + Repeated("x", 2003) + "}\n",
         "world.yaml:2:20: error: the description of location a is 2003 bytes in code page 852; "
         "a text holds at most 1999: shorten it by 4 characters"},
        {"a required key missing",
         "locations:\n  here:\n    take_triggers: [{item: x, target: here}]\nitems: {x: {}}\n",
         "world.yaml:3:21: error: a trigger lacks its template; write it as {item: ID, target: "
         "ID, template: ID}"},
        {"a misspelt key", "locations:\n  a: {descripton: Les.}\n",
         "world.yaml:2:7: error: unknown key \"descripton\" in location a; did you mean "
         "\"description\"?"},
        // A block text's lines must stand deeper than its key. yaml-cpp notices
        // only at the next key, two lines down; the author must look here.
        {"a block text indented no more than its key",
         "locations:\n  a:\n    description: |-\n    Sklep je tmavý.\n    A studený.\n"
         "    exits: {north: out}\n",
         "world.yaml:4:5: error: this line is to be the first of the text begun with \"|-\" at "
         "3:18, but the lines of a block text are indented more than its key, which stands 4 "
         "spaces in: indent every line of the text by 6 spaces (see "
         "docs/world-format.md#texts)"},
        {"a line of a block text indented less than the ones above it",
         "locations:\n  a:\n    description: |\n      Sklep je tmavý.\n    A studený.\n"
         "    exits: {north: out}\n",
         "world.yaml:5:5: error: this line is indented 4 spaces, less than the 6 of the lines of "
         "the text begun with \"|\" at 3:18 above it, so the text ends before it: indent it by 6 "
         "spaces as they are"},
        // The same as the last line of its map: YAML reads it as a key.
        {"the last line of a block text indented as the keys",
         "locations:\n  a:\n    exits: {north: out}\n    description: |\n      Sklep je "
         "tmavý.\n    A studený.\n",
         "world.yaml:6:5: error: the line \"A studený.\" stands among the keys of location a, but "
         "a key is one word: if it belongs to a text, indent it as the text's other lines, "
         "deeper than the text's key (see docs/world-format.md#texts)"},
        {"a quoted text not closed", "locations:\n  a: {description: \"Les}\n  b: {}\n",
         "world.yaml:2:20: error: this quoted text is not closed: end it with \""},
        {"a text that holds \": \"", "locations:\n  a:\n    description: Na stole: kniha.\n",
         "error: YAML syntax: illegal map value: a text that holds \": \" is quoted"},
        {"a list not closed", "locations:\n  a:\n    items: [sud, lampa\n    exits: {}\n",
         "world.yaml:3:12: error: this \"[\" is not closed: end the list with \"]\""},
    };
    for (const SourceErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SourceFolder folder(c.worldYaml);
        const testing::ToolResult result = folder.Build();
        EXPECT_EQ(result.code, 2);
        const std::string expected = c.expected.starts_with("world.yaml")
                                         ? (folder.Source() / c.expected).string()
                                         : c.expected;
        EXPECT_NE(result.err.find(expected), std::string::npos) << result.err;
        EXPECT_EQ(testing::MessageFaults(result.err), "");
    }
}

// A mistake that makes others is told first: the key written twice, whose
// items are then not read, before the unknown items it leaves behind, and
// those say why they are unknown.
TEST(SourceErrors, ACauseIsToldBeforeTheErrorsItCauses) {
    const SourceFolder folder(
        "locations:\n"
        "  cellar: {items: [sud], exits: {north: yard}}\n"
        "  yard: {items: [sud, lamp]}\n"
        "items:\n"
        "  lamp: {name: Lampa}\n"
        "items:\n"
        "  sud: {name: Sud}\n");
    const testing::ToolResult result = folder.Build();
    EXPECT_EQ(result.code, 2);
    const std::size_t cause = result.err.find(
        ":6:1: error: key \"items\" is written twice in world.yaml (first at 4:1): what stands "
        "under it here is not read; write it all under the first one");
    const std::string unknown =
        ": error: unknown item \"sud\": it stands under the second items key (6:1), which is "
        "not read";
    const std::size_t first = result.err.find(":2:20" + unknown);
    const std::size_t second = result.err.find(":3:18" + unknown);
    EXPECT_NE(cause, std::string::npos) << result.err;
    EXPECT_LT(cause, first) << result.err;
    EXPECT_LT(first, second) << result.err;
    EXPECT_NE(second, std::string::npos) << result.err;
    EXPECT_EQ(testing::MessageFaults(result.err), "");
}

// Every section a message can name is a heading of the format document.
TEST(SourceErrors, EverySectionAMessageNamesIsAHeadingOfTheFormat) {
    const std::set<std::string> anchors = testing::FormatAnchors();
    for (const std::string_view section : format_section::kAll)
        EXPECT_TRUE(anchors.contains(std::string(section))) << section;
    // And the check of the messages finds what it looks for.
    EXPECT_NE(testing::MessageFaults("w.yaml:1:1: error: shorten it by 4 characters characters "
                                     "(see docs/world-format.md#texts)"),
              "");
    EXPECT_NE(testing::MessageFaults("w.yaml:1:1: error: no section"), "");
    EXPECT_NE(testing::MessageFaults("w.yaml:1:1: error: x (see docs/world-format.md#nowhere)"),
              "");
}

TEST(SourceErrors, OneRunReportsEveryErrorInTheOrderOfTheFile) {
    const SourceFolder folder(
        "locations:\n"
        "  a:\n"
        "    exits: {north: nowhere}\n"
        "    items: [nothing]\n"
        "  b: {template: maybe}\n");
    const testing::ToolResult result = folder.Build();
    EXPECT_EQ(result.code, 2);
    const std::size_t first = result.err.find(":3:20: error: unknown location \"nowhere\"");
    const std::size_t second = result.err.find(":4:13: error: unknown item \"nothing\"");
    const std::size_t third = result.err.find(":5:17: error: template must be true or false");
    EXPECT_NE(first, std::string::npos) << result.err;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_NE(third, std::string::npos) << result.err;
}

TEST(SourceErrors, ABuildIntoAFolderThatHoldsOtherFilesIsRefused) {
    const SourceFolder folder(kOneLocation);
    testing::WriteText(folder.Out() / "notes.txt", "mine");
    const testing::ToolResult result = folder.Build();
    EXPECT_EQ(result.code, 2);
    EXPECT_NE(result.err.find("notes.txt, which is no file of a world"), std::string::npos)
        << result.err;
    EXPECT_EQ(testing::FolderFiles(folder.Out()).size(), 1u);
}

TEST(SourceErrors, ANewBuildReplacesTheWorldAndKeepsTheSavedPosition) {
    const SourceFolder folder(kOneLocation);
    ASSERT_EQ(folder.Build().code, 0);
    testing::WriteText(folder.Out() / "save.kpf", "saved");
    testing::WriteText(folder.Out() / "datasave.cfg", "table");
    testing::WriteText(folder.Out() / "lokace.dta", "left over from a game");
    testing::WriteText(folder.Source() / "world.yaml", "locations:\n  here: {}\n  there: {}\n");
    ASSERT_EQ(folder.Build().code, 0);
    const auto files = testing::FolderFiles(folder.Out());
    EXPECT_EQ(files.at("save.kpf"), "saved");
    EXPECT_EQ(files.at("datasave.cfg"), "table");
    EXPECT_EQ(files.count("lokace.dta"), 0u);
    EXPECT_EQ(files.size(), kWorldSet.size() + 6);
    EXPECT_EQ(testing::FolderFiles(folder.dir.Path()).size(), 2u);
}

}  // namespace
}  // namespace vartomel

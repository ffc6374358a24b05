// Texts that cannot go wrong unseen: a plain text in a flow list, where a
// comma would cut it in two, is an error at its place; the typographic
// characters a Czech author types are written as their closest code page 852
// characters with a warning at their place, which check --strict fails on.

#include <gtest/gtest.h>

#include "compile/world_compiler.hpp"
#include "platform/cp852.hpp"
#include "source/source_reader.hpp"
#include "tests/support/source_folder.hpp"

namespace vartomel {
namespace {

using testing::RunTool;
using testing::SourceFolder;

const std::string kHere = "locations:\n  here: {description: Les., exits: {south: out}}\n";

TEST(SourceTexts, APlainTextInAFlowListIsTheCommaTrap) {
    struct Case {
        const char* name;
        std::string items;
        std::string expected;  // "" when the source builds
    };
    const std::vector<Case> cases = {
        {"split at its comma", "  knife: {staged_use: [Zkoušíš to nožem, ale nic se neděje.]}\n",
         "world.yaml:4:24: error: staged_use of item knife is written unquoted in [...]: there a "
         "comma ends the text and starts another one. Write each text on a line of its own (\"- "
         "text\") under the key, or quote it"},
        {"one word is caught too", "  lamp:\n    staged_examine: [Svítí.]\n",
         "world.yaml:5:22: error: staged_examine of item lamp is written unquoted"},
        {"quoted in a flow list", "  lamp: {staged_use: [\"Svítí, ale málo.\", 'Už ne.']}\n", ""},
        {"a block list", "  lamp:\n    staged_use:\n      - Svítí, ale málo.\n      - Už ne.\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SourceFolder folder(kHere + "items:\n" + c.items);
        const testing::ToolResult result = folder.Build();
        if (c.expected.empty()) {
            EXPECT_EQ(result.code, 0) << result.err;
            continue;
        }
        EXPECT_EQ(result.code, 2);
        EXPECT_NE(result.err.find((folder.Source() / c.expected).string()), std::string::npos)
            << result.err;
        // Once a list, not once a piece.
        EXPECT_EQ(result.err.find("unquoted"), result.err.rfind("unquoted")) << result.err;
    }
}

TEST(SourceTexts, TypographicCharactersAreWrittenAsTheirClosestWithAWarning) {
    struct Case {
        const char* name;
        std::string description;  // UTF-8, in double quotes in world.yaml
        std::string written;      // what the world holds, in UTF-8
        std::string warning;      // from the column of the first such character on
    };
    const std::vector<Case> cases = {
        {"Czech quotes", "Řekl: „Stůj!“", "Řekl: \"Stůj!\"",
         "3:25: warning: the description of location here holds \"„\" (U+201E), which code page "
         "852 has no byte for; it is written as '\"', here and further on"},
        {"single quotes", "‚Ano‘ a ’ne’", "'Ano' a 'ne'", "3:19: warning:"},
        {"dashes", "Les – hustý — tmavý", "Les - hustý - tmavý", "3:23: warning:"},
        {"ellipsis", "A pak…", "A pak...", "3:24: warning:"},
        {"narrow no-break space", "5\u202Fkm", "5 km", "3:20: warning:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string yaml = "locations:\n  here:\n    description: \"" + c.description +
                                 "\"\n    exits: {south: out}\n";
        MessageLog log;
        const SourceWorld source = ReadWorldYaml(SourceFile("world.yaml", yaml), log);
        EXPECT_EQ(source.locations.at(0).description.bytes, Utf8ToCp852(c.written));
        EXPECT_EQ(log.ErrorCount(), 0u);
        EXPECT_EQ(log.WarningCount(), 1u);
        EXPECT_NE(log.Report().find("world.yaml:" + c.warning), std::string::npos) << log.Report();

        const SourceFolder folder(yaml);
        const testing::ToolResult built = folder.Build();
        EXPECT_EQ(built.code, 0) << built.err;
        EXPECT_NE(built.err.find(c.warning), std::string::npos) << built.err;
        EXPECT_EQ(RunTool({"check", folder.Source().string()}).code, 0);
        EXPECT_EQ(RunTool({"check", folder.Source().string(), "--strict"}).code, 1);
    }
}

TEST(SourceTexts, HelpTakesTheClosestCharactersAndEveryOtherMissingOneStaysAnError) {
    const SourceFolder folder(kHere, "Nápověda – krátká…\nCena: €\n");
    const testing::ToolResult built = folder.Build();
    EXPECT_EQ(built.code, 2);
    EXPECT_NE(built.err.find("help.txt:1:10: warning: \"–\" (U+2013) has no byte in code page 852; "
                             "it is written as \"-\""),
              std::string::npos)
        << built.err;
    EXPECT_NE(built.err.find("help.txt:2:7: error: \"€\" (U+20AC) has no byte"), std::string::npos)
        << built.err;
    MessageLog log;
    EXPECT_EQ(EncodeScreenText(SourceFile("help.txt", "– krátká…\n"), false, log),
              Utf8ToCp852("- krátká...\r\n"));
    EXPECT_EQ(log.WarningCount(), 1u);
}

}  // namespace
}  // namespace vartomel

// A game tried from a point: `play --from LOCATION --with ITEM,...` and a
// key script's first line "#! from: ... with: ..." begin the game at a
// location of the world, the hero carrying the items named, by the ids of a
// source or the numbers of a built world; `test` begins each script where its
// first line says. A start the world does not have is named in the error.

#include <gtest/gtest.h>

#include "player/key_script.hpp"
#include "tests/support/source_folder.hpp"

namespace vartomel {
namespace {

namespace fs = std::filesystem;
using testing::RunTool;
using testing::WriteText;

constexpr const char* kFarm =
    "intro: Start.\n"
    "hero: {carries: [knife]}\n"
    "locations:\n"
    "  yard: {description: Dvůr., exits: {north: barn}, items: [lamp]}\n"
    "  barn: {description: Stodola., exits: {south: yard}}\n"
    "items:\n"
    "  lamp: {name: Lampa, staged_use: [\"Lampa svítí.\"]}\n"
    "  knife: {name: Nůž, staged_use: [\"Nůž je tupý.\"]}\n";

TEST(KeyScript, AFirstLineNamesWhereTheGameBegins) {
    using Items = std::optional<std::vector<std::string>>;
    const struct {
        const char* script;
        std::string from;
        Items with;
    } cases[] = {
        {"#! from: barn with: lamp,knife\ns\n", "barn", Items({"lamp", "knife"})},
        {"#!with: lamp, knife from: 2\n", "2", Items({"lamp", "knife"})},
        {"#! from: barn\n", "barn", std::nullopt},
        {"#! with:\n", "", Items(std::vector<std::string>{})},
        {"# from: barn\n", "", std::nullopt},
        {"s\n#! from: barn\n", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptStart start = ParseScriptStart(c.script);
        EXPECT_EQ(start.from, c.from);
        EXPECT_EQ(start.with, c.with);
        // To the script itself the line is a comment.
        EXPECT_NO_THROW(ParseKeyScript(c.script));
    }
    for (const char* wrong : {"#!\n", "#! barn\n", "#! from: barn yard\n", "#! from: a from: b\n",
                              "#! at: barn\n", "#! with: lamp knife\n"}) {
        SCOPED_TRACE(wrong);
        try {
            ParseScriptStart(wrong);
            ADD_FAILURE() << "no error";
        } catch (const KeyScriptError& error) {
            EXPECT_EQ(error.Line(), 1u);
            EXPECT_NE(std::string(error.what()).find("#! from: LOCATION with: ITEM,ITEM"),
                      std::string::npos)
                << error.what();
        }
    }
}

struct PlayFrom : ::testing::Test {
    PlayFrom() {
        EXPECT_EQ(folder.Build().code, 0);
        WriteText(Keys(), "j\nseb lampa\npou nuz\npou lampa\n");
    }
    fs::path Keys() const { return folder.dir.Path() / "keys.txt"; }
    testing::ToolResult Play(const fs::path& world, std::vector<std::string> options) const {
        std::vector<std::string> arguments = {"play", world.string(), "--keys", Keys().string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return RunTool(arguments);
    }
    // Begun in the barn with the lamp alone: the lamp is no longer in the
    // yard, the knife is not carried, the lamp is.
    static void ExpectBegunInTheBarnWithTheLamp(const testing::ToolResult& played) {
        EXPECT_EQ(played.code, 0) << played.err;
        const std::string& out = played.out;
        EXPECT_EQ(out.find("Dvůr."), out.find("> j\nDvůr.") + 4) << out;
        EXPECT_NE(out.find("START.\nStodola.\n"), std::string::npos) << out;
        EXPECT_NE(out.find("> seb lampa\nNic takového na sebrání tu není."), std::string::npos)
            << out;
        EXPECT_NE(out.find("> pou nuz\nNic takového nemáš u sebe."), std::string::npos) << out;
        EXPECT_NE(out.find("> pou lampa\nLampa svítí."), std::string::npos) << out;
    }

    testing::SourceFolder folder{kFarm};
};

TEST_F(PlayFrom, ASourceIsNamedByItsIdsAndABuiltWorldByItsNumbers) {
    ExpectBegunInTheBarnWithTheLamp(Play(folder.Source(), {"--from", "barn", "--with", "lamp"}));
    ExpectBegunInTheBarnWithTheLamp(Play(folder.Out(), {"--from", "2", "--with", "1"}));
    // The script's first line says the same; the command line replaces it.
    WriteText(Keys(), "#! from: barn with: lamp\nj\nseb lampa\npou nuz\npou lampa\n");
    ExpectBegunInTheBarnWithTheLamp(Play(folder.Source(), {}));
    WriteText(Keys(), "#! from: yard with: knife\nj\nseb lampa\npou nuz\npou lampa\n");
    ExpectBegunInTheBarnWithTheLamp(Play(folder.Source(), {"--from", "barn", "--with", "lamp"}));
}

TEST_F(PlayFrom, AStartTheWorldDoesNotHaveIsNamed) {
    const struct {
        bool source;
        std::vector<std::string> options;
        const char* error;
    } cases[] = {
        {true, {"--from", "bran"}, "unknown location \"bran\"; did you mean \"barn\"?"},
        {true, {"--with", "lamp,kinfe"}, "unknown item \"kinfe\"; did you mean \"knife\"?"},
        {true, {"--from", "7"}, "there is no location 7 in the world"},
        {false,
         {"--from", "barn"},
         "a built world has no ids: name the location \"barn\" by its number"},
        {false, {"--from", "3"}, "there is no location 3 in the world: its locations are 1..2"},
        {false, {"--with", "501"}, "there is no item 501 in the world"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const testing::ToolResult played =
            Play(c.source ? folder.Source() : folder.Out(), c.options);
        EXPECT_EQ(played.code, 2);
        EXPECT_NE(
            played.err.find(std::string("vartomel-world: the game cannot begin there: ") + c.error),
            std::string::npos)
            << played.err;
    }
}

TEST_F(PlayFrom, TestBeginsEachScriptWhereItsFirstLineSays) {
    WriteText(folder.Source() / "tests" / "barn.keys", "#! from: barn with: lamp\npou lampa\n");
    WriteText(folder.Source() / "tests" / "nowhere.keys", "#! from: loft\no\n");
    const testing::ToolResult blessed = RunTool({"test", folder.Source().string(), "--bless"});
    EXPECT_NE(blessed.out.find("blessed tests/barn.expected"), std::string::npos) << blessed.out;
    EXPECT_NE(blessed.out.find("FAIL tests/nowhere: the game cannot begin there: unknown "
                               "location \"loft\""),
              std::string::npos)
        << blessed.out;
    const std::string expected = testing::ReadText(folder.Source() / "tests" / "barn.expected");
    EXPECT_NE(expected.find("START.\nStodola.\n"), std::string::npos) << expected;
    EXPECT_NE(expected.find("> pou lampa\nLampa svítí."), std::string::npos) << expected;
}

}  // namespace
}  // namespace vartomel

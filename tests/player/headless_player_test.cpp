#include "player/headless_player.hpp"

#include <gtest/gtest.h>

#include "compile/packed_world.hpp"
#include "compile/world_files.hpp"
#include "platform/cp852.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel {
namespace {

// Two places, a rope to take and a way out of the world.
WorldFiles TwoPlaces() {
    WorldFiles w;
    SetText(w.Location(1).description, kDescriptionSize, Utf8ToCp852("Mýtina."));
    SetText(w.Location(2).description, kDescriptionSize, "Cesta.");
    w.Location(1).exits[0] = 2;
    w.Location(2).exits[1] = 1;
    w.Location(2).exits[0] = -1;
    w.Location(1).items[0] = 1;
    w.Item(1, "Lano");
    SetTextRecord(w.takeTexts, 0, "Mas lano.");
    w.Intro("Vitej.");
    w.Ending("Konec.");
    return w;
}

struct HeadlessFixture : ::testing::Test {
    HeadlessFixture() { WritePackedWorld(TwoPlaces(), dir.Dir(), "LOGO"); }
    testing::TempDir dir;
};

std::string Separator() {
    return std::string(80, '-');
}

TEST_F(HeadlessFixture, AWalkthroughIsTheCommandsAPlayerTypes) {
    const HeadlessResult result = PlayHeadless(dir.Dir(), "seb lano\nz\ns\ns\n");
    const std::string expected =
        "Vitej.\n" + Separator() + "\n\n[CPU] Zmáčkni klávesu pro START.\nMýtina.\n" + Separator() +
        "\n\n> seb lano\nMas lano.\n" + Separator() + "\n\n> z\n" + "Tak tam to teda nejde.\n" +
        Separator() + "\n\n[CPU] Tak tam to teda nejde. Zmáčkni klávesu.\n> s\nCesta.\n" +
        Separator() + "\n\n> s\nKonec.\n" + Separator() +
        "\n\n[CPU] Zmáčkni klávesu pro KONEC DEMA.\n";
    EXPECT_EQ(result.transcript, expected);
    EXPECT_TRUE(result.endingReached);
    EXPECT_NE(result.screen.find("Zmáčkni klávesu pro KONEC DEMA."), std::string::npos)
        << result.screen;
}

TEST_F(HeadlessFixture, AScriptThatEndsEarlyEndsTheGameAsEndDoes) {
    const HeadlessResult result = PlayHeadless(dir.Dir(), "# only a look\no\n");
    EXPECT_FALSE(result.endingReached);
    EXPECT_NE(result.transcript.find("> o\nMýtina."), std::string::npos) << result.transcript;
    // The world folder is left as it was: only the packed world.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_NE(entry.path().extension(), ".dta") << entry.path();
}

TEST_F(HeadlessFixture, KeyLinesAnswerWaitsAndReachTheMainLoop) {
    // The first key line answers the logo's wait instead of Enter; at the
    // prompt F4 shows the last command again and Enter runs it.
    const HeadlessResult result = PlayHeadless(dir.Dir(), "<Esc>\no\n<Up>\n<F4> <Enter>\n");
    const std::string look = "Mýtina.\n" + Separator() + "\n\n";
    EXPECT_EQ(result.transcript, "> <Esc>\nVitej.\n" + Separator() +
                                     "\n\n[CPU] Zmáčkni klávesu pro START.\n" + look + "> o\n" +
                                     look + "> <Up>\n> <F4> <Enter>\n" + look);
}

TEST_F(HeadlessFixture, AWorldIsEndedAsEndEndsItWhenItsWaitsRunOut) {
    // One wait is answered (the logo's); at the intro's the run is ended.
    const HeadlessResult result = PlayHeadlessIn(dir.Dir(), ParseKeyScript("o\n"), 1);
    EXPECT_EQ(result.errorNumber, 0) << result.error;
    EXPECT_EQ(result.transcript,
              "Vitej.\n" + Separator() + "\n\n[CPU] Zmáčkni klávesu pro START.\n");
}

TEST(KeyScript, UnknownKeysAndUnencodableCommandsNameTheirLine) {
    struct Case {
        const char* script;
        std::size_t line;
    } cases[] = {{"o\n<F11>\n", 2},
                 {"\n\nseb ☃\n", 3},
                 {"<Enter\n", 1},
                 {"<Up> x\n", 1},
                 // Found by fuzzing: "/" written overlong, which was typed as "/".
                 {"o\npro \xC0\xAF\n", 2}};
    for (const Case& c : cases) {
        try {
            ParseKeyScript(c.script);
            ADD_FAILURE() << c.script;
        } catch (const KeyScriptError& error) {
            EXPECT_EQ(error.Line(), c.line) << c.script << ": " << error.what();
        }
    }
    const auto lines = ParseKeyScript("  o  \r\n<F2> <Down>\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "  o");
    EXPECT_EQ(lines[0].keys.size(), 4u);  // two blanks, o, Enter
    EXPECT_TRUE(lines[1].namesKeys);
    EXPECT_EQ(lines[1].keys, (std::vector<KeyPress>{{0, scan::kF2}, {0, scan::kDown}}));
}

}  // namespace
}  // namespace vartomel

// vartomel-world decompile: what it writes builds back to the same files,
// byte for byte, for worlds made in code, for the demo world, for the
// documented example and for worlds with bytes in every place the engine
// never reads; and a damaged world is refused naming the file.

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "compile/demo_world.hpp"
#include "compile/packed_world.hpp"
#include "compile/world_decompiler.hpp"
#include "compile/world_files.hpp"
#include "platform/cp852.hpp"
#include "tests/support/source_folder.hpp"

namespace vartomel {
namespace {

namespace fs = std::filesystem;
using testing::FolderFiles;
using testing::RunTool;

// The world set's files of a folder, without help.txt (which build always
// writes and a world made in code may lack).
std::map<std::string, std::string> WorldSetFiles(const fs::path& dir) {
    auto files = FolderFiles(dir);
    files.erase("help.txt");
    // A world made in code has no manifest; the title's round trip is
    // world_manifest_test's.
    files.erase("world.json");
    return files;
}

struct RoundTrip {
    testing::TempDir dir;
    fs::path world = dir.Path() / "world";
    fs::path source = dir.Path() / "source";
    fs::path rebuilt = dir.Path() / "rebuilt";
    fs::path again = dir.Path() / "again";
    fs::path rebuiltAgain = dir.Path() / "rebuilt-again";

    // Decompiles the world in `world`, builds the source, decompiles and
    // builds that again; each step must succeed. The builds are unchecked:
    // a world made to hold odd bytes is no world check would pass.
    void Run() {
        for (const auto& [from, verb, to] :
             {std::tuple{world, "decompile", source}, std::tuple{source, "build", rebuilt},
              std::tuple{rebuilt, "decompile", again}, std::tuple{again, "build", rebuiltAgain}}) {
            std::vector<std::string> arguments = {verb, from.string(), "-o", to.string()};
            if (std::string_view(verb) == "build") arguments.emplace_back("--unchecked");
            const testing::ToolResult result = RunTool(arguments);
            ASSERT_EQ(result.code, 0) << verb << " " << from << ": " << result.err;
        }
    }
    std::string SourceYaml() const { return testing::ReadText(source / "world.yaml"); }
};

// A packed world in `dir` from WorldFiles, as the game would ship it.
void WritePacked(const WorldFiles& w, const fs::path& dir, const std::string& logo = {}) {
    fs::create_directories(dir);
    WritePackedWorld(w, dir.string() + "/", logo);
}

TEST(WorldRoundTrip, AWorldMadeInCodeComesBackByteForByte) {
    WorldFiles w;
    SetText(w.Location(2).description, kDescriptionSize, "Jeskyne.\rTma.");
    w.Location(1).exits[0] = 2;
    w.Location(2).exits[3] = std::int16_t{-1};
    w.Location(1).items[0] = 3;
    w.Item(3, "Lano");
    w.Item(4, Utf8ToCp852("Starý klíč"), false);
    w.AddCreature("VLK", 2, "Zly vlk.");
    w.Location(2).creatureNames[0].Set("VLK");
    SetTextRecord(w.takeTexts, 2, "Bereš lano.");
    SetTextRecord(w.refusalTexts, 0, "Tudy ne.");
    w.Location(2).barriers[0] = {3, 1};
    w.itemDeathTexts.resize(3);
    w.Intro("Vitej.");
    RoundTrip trip;
    WritePacked(w, trip.world);
    ASSERT_NO_FATAL_FAILURE(trip.Run());
    EXPECT_EQ(WorldSetFiles(trip.rebuilt), WorldSetFiles(trip.world));
    EXPECT_EQ(WorldSetFiles(trip.rebuiltAgain), WorldSetFiles(trip.world));
    EXPECT_EQ(testing::ReadText(trip.again / "world.yaml"), trip.SourceYaml());
    // The source speaks of ids, not numbers.
    EXPECT_NE(trip.SourceYaml().find("items: [lano]"), std::string::npos) << trip.SourceYaml();
    EXPECT_NE(trip.SourceYaml().find("    number: 3\n"), std::string::npos);
}

// A world whose one location holds nothing but its number (the hero not
// even standing in it) still gives a source with a location.
TEST(WorldRoundTrip, AWorldOfOneEmptyLocationComesBack) {
    WorldFiles w;
    w.Location(1);
    w.hero.location = std::int16_t{0};
    RoundTrip trip;
    WritePacked(w, trip.world);
    ASSERT_NO_FATAL_FAILURE(trip.Run());
    EXPECT_EQ(WorldSetFiles(trip.rebuilt), WorldSetFiles(trip.world));
}

TEST(WorldRoundTrip, TheDemoWorldComesBackByteForByte) {
    RoundTrip trip;
    WritePacked(DemoWorld(), trip.world, DemoLogo());
    ASSERT_NO_FATAL_FAILURE(trip.Run());
    EXPECT_EQ(WorldSetFiles(trip.rebuilt), WorldSetFiles(trip.world));
    EXPECT_EQ(WorldSetFiles(trip.rebuiltAgain), WorldSetFiles(trip.world));
    // The logo's CR LF line ends are line feeds in logo.txt.
    std::string logo = Cp852ToUtf8(DemoLogo());
    std::erase(logo, '\r');
    EXPECT_EQ(testing::ReadText(trip.source / "logo.txt"), logo);
}

TEST(WorldRoundTrip, TheDocumentedExampleBuildsDecompilesAndBuildsToTheSameFilesWithoutRawBytes) {
    const testing::SourceFolder folder(testing::DocumentedFile("world.yaml"),
                                       testing::DocumentedFile("help.txt"),
                                       testing::DocumentedFile("logo.txt"));
    ASSERT_EQ(folder.Build().code, 0);
    RoundTrip trip;
    fs::copy(folder.Out(), trip.world);
    ASSERT_NO_FATAL_FAILURE(trip.Run());
    EXPECT_EQ(FolderFiles(trip.rebuilt), FolderFiles(trip.world));
    EXPECT_EQ(trip.SourceYaml().find("raw:"), std::string::npos) << trip.SourceYaml();
    EXPECT_EQ(trip.SourceYaml().find("number:"), std::string::npos);
    EXPECT_EQ(trip.SourceYaml().find("_record:"), std::string::npos);
    EXPECT_EQ(testing::ReadText(trip.source / "help.txt"), testing::DocumentedFile("help.txt"));
    EXPECT_EQ(testing::ReadText(trip.source / "logo.txt"), testing::DocumentedFile("logo.txt"));
}

// Bytes in every place the engine does not read, and numbers no id stands for.
WorldFiles WorldWithHiddenBytes() {
    WorldFiles w;
    LocationRecord& one = w.Location(1);
    SetText(one.description, kDescriptionSize, "Les.");
    one.description[10] = 'X';        // behind the text's zero byte
    one.exits[0] = 7;                 // a location the file does not hold
    one.exits[1] = std::int16_t{-5};  // a way out, but not the usual -1
    one.items[0] = 1;
    one.items[1] = 600;  // no item has this number
    one.items[2] = 2;
    one.items[50] = 9;  // behind the list's end
    one.localVerbs[0].Set("TANC");
    one.localVerbs[0].characters[20] = 'Q';  // behind the name's last character
    one.creatureNames[0].Set("DUCH");        // a name no creature has
    one.dangers[0] = {1, 4};                 // a death text the file does not hold
    w.Location(4);                           // records 2..4: gaps
    w.Location(3).number = 33;               // a gap with the wrong number
    w.Item(1, "Kost");
    w.Item(2, "Lebka");
    w.items.reserved[0] = 1;
    w.items.reserved[1999] = 0xFF;
    w.items.takeable[0] = 2;
    w.items.examineStage[1] = 9;
    w.items.useKills[0] = std::int16_t{3};
    w.items.names[1].length = 31;
    SetTextRecord(w.takeTexts, 0, "Bereš\nkost.");     // a line feed a source cannot write
    SetTextRecord(w.takeTexts, 7, "Nikdo to nečte.");  // a record no item reaches
    w.takeTexts[0][1999] = 'Z';
    SetTextRecord(w.examineTexts, 1, std::string(1999, 'e'));
    w.examineTexts[1][1999] = 'e';  // no zero byte at all
    SetTextRecord(w.dangerTexts, 1, "Spadl jsi.");
    w.AddCreature("KOCKA", 4, "Mnau.");
    w.AddCreature("PES", 0, "Haf.");
    w.AddCreature("MYS", 4, "Pip.");  // not next to the other creature of location 4
    w.creatures[1].nameLength = 200;
    w.creatures[2].nameCharacters[100] = 'W';
    w.hero.carried[0] = 2;
    w.hero.carried[499] = 1;  // the slot that always stays 0
    w.hero.location = 9;
    w.storyTexts.ending[1500] = 'E';
    return w;
}

TEST(WorldRoundTrip, BytesTheEngineNeverReadsComeBackToo) {
    RoundTrip trip;
    WritePacked(WorldWithHiddenBytes(), trip.world);
    ASSERT_NO_FATAL_FAILURE(trip.Run());
    EXPECT_EQ(WorldSetFiles(trip.rebuilt), WorldSetFiles(trip.world));
    EXPECT_EQ(WorldSetFiles(trip.rebuiltAgain), WorldSetFiles(trip.world));
    EXPECT_EQ(testing::ReadText(trip.again / "world.yaml"), trip.SourceYaml());
    EXPECT_NE(trip.SourceYaml().find("raw:"), std::string::npos);
    EXPECT_NE(trip.SourceYaml().find("  pred.dta:\n    bytes:\n"), std::string::npos)
        << trip.SourceYaml();
}

// Worlds of random bytes where the texts and names go: every character the
// source can hold, at the start, inside and at the end of a text.
WorldFiles RandomWorld(unsigned seed) {
    std::mt19937 random(seed);
    const auto below = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
    const auto text = [&](std::size_t most) {
        std::string t;
        const std::size_t length = below(static_cast<unsigned>(most));
        const std::string special = " \r\t\"\\:#-|>'{}[],&*!%@`~?";
        for (std::size_t k = 0; k < length; ++k) {
            const unsigned pick = below(4);
            if (pick == 0)
                t += special[below(static_cast<unsigned>(special.size()))];
            else if (pick == 1)
                t += static_cast<char>(1 + below(255));
            else
                t += static_cast<char>('a' + below(26));
        }
        return t;
    };
    WorldFiles w;
    const int locations = 3 + static_cast<int>(below(6));
    for (int n = 1; n <= locations; ++n) {
        LocationRecord& l = w.Location(n);
        SetText(l.description, kDescriptionSize, text(60));
        for (std::size_t d = 0; d < 4; ++d)
            l.exits[d] = static_cast<std::int16_t>(below(static_cast<unsigned>(locations + 2))) - 1;
        for (std::size_t k = 0; k < below(4); ++k)
            l.items[k] = static_cast<std::int16_t>(1 + below(12));
        l.localVerbs[0].Set(text(12));
    }
    for (ItemNumber n = 1; n <= 12; ++n) {
        w.Item(n, text(20), below(2) == 0);
        SetTextRecord(w.examineTexts, static_cast<std::size_t>(n - 1), text(40));
        SetTextRecord(w.stagedUseTexts, static_cast<std::size_t>(5 * (n - 1)) + below(5), text(30));
        w.items.useStage[n - 1] = static_cast<std::uint8_t>(below(6));
    }
    for (int c = 0; c < 4; ++c)
        w.AddCreature(text(10), static_cast<int>(below(static_cast<unsigned>(locations + 1))),
                      text(50));
    w.Intro(text(200));
    w.Ending(text(80));
    return w;
}

TEST(WorldRoundTrip, WorldsOfRandomTextsComeBackByteForByte) {
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        RoundTrip trip;
        WritePacked(RandomWorld(seed), trip.world);
        ASSERT_NO_FATAL_FAILURE(trip.Run());
        EXPECT_EQ(WorldSetFiles(trip.rebuilt), WorldSetFiles(trip.world));
        EXPECT_EQ(WorldSetFiles(trip.rebuiltAgain), WorldSetFiles(trip.world));
    }
}

TEST(WorldRoundTrip, AHelpOrLogoWithLineFeedsOfItsOwnComesBackExactly) {
    for (const std::string& help : {std::string("one\r\ntwo\r\n"), std::string("one\ntwo\r\n"),
                                    std::string("a\r\r\nb"), Utf8ToCp852("Nápověda\r\n\r\n")}) {
        SCOPED_TRACE(help);
        RoundTrip trip;
        WritePacked(DemoWorld(), trip.world, "logo\n");
        testing::WriteText(trip.world / "help.txt", help);
        ASSERT_NO_FATAL_FAILURE(trip.Run());
        auto rebuilt = FolderFiles(trip.rebuilt);
        rebuilt.erase("world.json");  // build's, for the web page
        EXPECT_EQ(rebuilt, FolderFiles(trip.world));
    }
}

// The world's own closing lines (closing.txt) go into closing: and come back
// to the same bytes; an empty closing.txt stays, as it shows no lines at all.
TEST(WorldRoundTrip, TheClosingLinesComeBackByteForByte) {
    for (const std::string closing :
         {"|\n  Konec hry.\n\n  Díky, že jsi hrál!\n", "|-\n  Bez konce řádku\n", "\"\"",
          "\"\\n  odsazeno: \\\"ano\\\"\\n\\n\""}) {
        SCOPED_TRACE(closing);
        const testing::SourceFolder folder(
            "locations:\n  a: {exits: {south: out}}\nclosing: " + closing + "\n");
        ASSERT_EQ(folder.Build().code, 0);
        ASSERT_TRUE(fs::exists(folder.Out() / "closing.txt"));
        RoundTrip trip;
        fs::copy(folder.Out(), trip.world);
        ASSERT_NO_FATAL_FAILURE(trip.Run());
        EXPECT_EQ(FolderFiles(trip.rebuilt), FolderFiles(trip.world));
        EXPECT_EQ(FolderFiles(trip.rebuiltAgain), FolderFiles(trip.world));
        EXPECT_EQ(testing::ReadText(trip.again / "world.yaml"), trip.SourceYaml());
    }
    // One written by hand with line feeds: the same lines, as build writes them.
    RoundTrip trip;
    WritePacked(DemoWorld(), trip.world, "logo\n");
    testing::WriteText(trip.world / "closing.txt", "Konec.\nDemo.\n");
    ASSERT_NO_FATAL_FAILURE(trip.Run());
    EXPECT_NE(trip.SourceYaml().find("closing: |\n  Konec.\n  Demo.\n"), std::string::npos)
        << trip.SourceYaml();
    EXPECT_EQ(testing::ReadText(trip.rebuilt / "closing.txt"), "Konec.\r\nDemo.\r\n");
}

TEST(WorldRoundTrip, DecompilingReplacesASourceButNoOtherFolder) {
    RoundTrip trip;
    WritePacked(DemoWorld(), trip.world, DemoLogo());
    ASSERT_NO_FATAL_FAILURE(trip.Run());
    // Over a source it wrote before: replaced.
    const testing::ToolResult again =
        RunTool({"decompile", trip.world.string(), "-o", trip.source.string()});
    EXPECT_EQ(again.code, 0) << again.err;
    // Over a folder of other files: refused, and the folder is left alone.
    testing::WriteText(trip.source / "notes.txt", "mine");
    const auto before = FolderFiles(trip.source);
    const testing::ToolResult refused =
        RunTool({"decompile", trip.world.string(), "-o", trip.source.string()});
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find("notes.txt, which is no file of a world source"), std::string::npos)
        << refused.err;
    EXPECT_EQ(FolderFiles(trip.source), before);
}

TEST(WorldRoundTrip, IdsAreMadeFromTheNames) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Starý klíč", "stary_klic"},
        {"ŽLUŤOUČKÝ KŮŇ", "zlutoucky_kun"},
        {"Lano (staré)", "lano_stare"},
        {"3 mince", "3_mince"},
        {"...", ""},
        {"Łódź", "lodz"}};
    for (const auto& [name, id] : cases) EXPECT_EQ(IdFromName(Utf8ToCp852(name)), id) << name;
}

TEST(WorldRoundTrip, ADamagedWorldIsRefusedNamingTheFile) {
    struct Damage {
        const char* name;
        std::function<void(const fs::path&)> damage;
        std::string file;
    };
    const std::vector<Damage> cases = {
        {"a packed file missing", [](const fs::path& d) { fs::remove(d / "pred.kpf"); },
         "pred.kpf"},
        {"a cut table", [](const fs::path& d) { fs::resize_file(d / "data.cfg", 20); }, "data.cfg"},
        {"a packed file cut short", [](const fs::path& d) { fs::resize_file(d / "lokace.kpf", 3); },
         "lokace.kpf"},
        {"a plain file cut short",
         [](const fs::path& d) {
             fs::remove(d / "data.cfg");
             DemoWorld().WriteTo(d.string() + "/");
             fs::resize_file(d / "lokace.dta", 5290 * 2 + 17);
         },
         "lokace.dta: error: 10597 bytes are not a whole number of 5290-byte records"},
        {"a hero of two records",
         [](const fs::path& d) {
             fs::remove(d / "data.cfg");
             DemoWorld().WriteTo(d.string() + "/");
             fs::resize_file(d / "geroj.dta", 2004);
         },
         "geroj.dta: error: holds 2 records; it must hold exactly one"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        WritePacked(DemoWorld(), dir.Path() / "world", DemoLogo());
        c.damage(dir.Path() / "world");
        const testing::ToolResult result = RunTool(
            {"decompile", (dir.Path() / "world").string(), "-o", (dir.Path() / "source").string()});
        EXPECT_EQ(result.code, 2);
        EXPECT_NE(result.err.find((dir.Path() / "world" / c.file).string()), std::string::npos)
            << result.err;
        EXPECT_FALSE(fs::exists(dir.Path() / "source"));
    }
}

}  // namespace
}  // namespace vartomel

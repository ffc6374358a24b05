// vartomel-world build: the documented example, what the compiler assigns,
// and the errors of a source, each at its file, line and column.

#include <gtest/gtest.h>

#include "compile/world_files.hpp"
#include "packing/file_sets.hpp"
#include "platform/cp852.hpp"
#include "platform/file_lock.hpp"
#include "tests/support/source_folder.hpp"
#include "view/text_records.hpp"

namespace vartomel {
namespace {

using testing::SourceFolder;

class QuietReport final : public FileSetReport {
  public:
    void Heading(EngineText) override {}
    void FileName(std::string_view) override {}
};

// The plain files of a built world, unpacked beside its packed ones.
WorldFiles ReadBuiltWorld(const std::filesystem::path& dir) {
    PackingState state;
    QuietReport report;
    UnpackWorldFiles(state, dir.string() + "/", report);
    return WorldFiles::ReadFrom(dir.string() + "/");
}

std::string TextOf(const std::uint8_t* text) {
    return reinterpret_cast<const char*>(text);
}
std::string TextOf(const TextBlock& block) {
    return TextOf(block.data());
}

TEST(WorldBuild, TheDocumentedExampleBuildsIntoAPackedWorld) {
    const SourceFolder folder(testing::DocumentedFile("world.yaml"),
                              testing::DocumentedFile("help.txt"),
                              testing::DocumentedFile("logo.txt"));
    const testing::ToolResult result = folder.Build();
    ASSERT_EQ(result.code, 0) << result.err;

    const auto files = testing::FolderFiles(folder.Out());
    for (const DataFile file : kWorldSet)
        EXPECT_TRUE(files.count(PackedName(file))) << PackedName(file);
    for (const DataFile file : {DataFile::kWorldRunTable, DataFile::kHelp, DataFile::kLogo})
        EXPECT_TRUE(files.count(std::string(NameOf(file)))) << NameOf(file);
    EXPECT_TRUE(files.count("world.json"));
    EXPECT_EQ(files.size(), kWorldSet.size() + 4);
    const std::string helpStart = Utf8ToCp852("VARTOMEL - nápověda\r\n\r\nS, J");
    EXPECT_EQ(files.at("help.txt").substr(0, helpStart.size()), helpStart);
    EXPECT_EQ(files.at("logo.kpf").substr(0, 6), " \r\n \r\n");

    const WorldFiles w = ReadBuiltWorld(folder.Out());
    // clearing, path, ravine, hut, hut_open in the order of the source.
    ASSERT_EQ(w.locations.size(), 5u);
    EXPECT_EQ(w.hero.location.Get(), 1);
    EXPECT_EQ(w.hero.carried[0].Get(), 5);  // knife, the fifth item
    EXPECT_EQ(w.hero.carried[1].Get(), 0);
    const LocationRecord& clearing = w.locations[0];
    EXPECT_EQ(clearing.exits[0].Get(), 2);
    EXPECT_EQ(clearing.exits[1].Get(), -1);
    EXPECT_EQ(clearing.examineReveals[0].revealedItem.Get(), 3);
    EXPECT_EQ(clearing.examineReveals[0].countdown.Get(), 2);
    EXPECT_EQ(w.locations[1].creatureNames[0].View(), "Sova");
    EXPECT_EQ(w.creatures.at(0).location.Get(), 2);
    const LocationRecord& hut = w.locations[3];
    EXPECT_EQ(hut.useTriggers[0].item.Get(), 3);
    EXPECT_EQ(hut.useTriggers[0].target.Get(), 4);
    EXPECT_EQ(hut.useTriggers[0].templateLocation.Get(), 5);
    EXPECT_EQ(
        TextOf(w.refusalTexts.at(static_cast<std::size_t>(hut.barriers[0].refusalText.Get() - 1))),
        Utf8ToCp852("Lano se ti zamotá do dveří. Nech ho venku."));
    EXPECT_EQ(TextOf(w.dangerTexts.at(
                         static_cast<std::size_t>(w.locations[2].dangers[0].deathText.Get() - 1)))
                  .substr(0, 5),
              "Ve tm");
    EXPECT_EQ(TextOf(w.locations[0].description),
              Utf8ToCp852("Stojíš na mýtině uprostřed hlubokého lesa. Na sever vede úzká pěšina,\r"
                          "na jihu se les otevírá k cestě."));
    EXPECT_EQ(TextOf(w.storyTexts.ending),
              Utf8ToCp852("Vyšel jsi z lesa na cestu. Tím příběh končí.\r"));
    // Every item text file has the records of all nine items.
    EXPECT_EQ(w.takeTexts.size(), 9u);
    EXPECT_EQ(w.stagedUseTexts.size(), 45u);
    EXPECT_EQ(w.stagedExamineTexts.size(), 27u);
    EXPECT_EQ(w.items.useKills[8].Get(), 1);
    EXPECT_EQ(TextOf(w.itemDeathTexts[8].use),
              Utf8ToCp852("Snědl jsi muchomůrku. To nebyl dobrý nápad."));
}

// The staged texts come out in the order of the list, the last one staying,
// as the engine's own reader picks the records.
TEST(WorldBuild, StagedTextsReachThePlayerInTheOrderOfTheSource) {
    const SourceFolder folder(
        "locations: {here: {}}\n"
        "items:\n"
        "  one: {staged_use: [\"A\", \"B\", \"C\", \"D\", \"E\"]}\n"
        "  two: {staged_examine: [\"first\", \"second\", \"third\"], staged_use: [\"only\"]}\n");
    ASSERT_EQ(folder.Build().code, 0);
    WorldFiles w = ReadBuiltWorld(folder.Out());
    const auto seen = [&](ItemNumber item, std::vector<TextBlock>& file, std::uint8_t& stage,
                          int group, int times) {
        std::vector<std::string> shown;
        for (int k = 0; k < times; ++k)
            shown.push_back(
                TextOf(file.at(static_cast<std::size_t>(StagedRecord(stage, item, group)))));
        return shown;
    };
    EXPECT_EQ(w.items.useStage[0], 5);
    EXPECT_EQ(seen(1, w.stagedUseTexts, w.items.useStage[0], 5, 6),
              (std::vector<std::string>{"A", "B", "C", "D", "E", "E"}));
    EXPECT_EQ(seen(2, w.stagedExamineTexts, w.items.examineStage[1], 3, 4),
              (std::vector<std::string>{"first", "second", "third", "third"}));
    EXPECT_EQ(seen(2, w.stagedUseTexts, w.items.useStage[1], 5, 2),
              (std::vector<std::string>{"only", "only"}));
}

TEST(WorldBuild, NumbersFollowTheSourceAndPinnedNumbersTakeTheirPlace) {
    const SourceFolder folder(
        "locations:\n"
        "  a: {exits: {north: c}}\n"
        "  b: {number: 5}\n"
        "  c: {}\n"
        "  d: {number: 2, exits: {west: a}}\n"
        "  e: {}\n"
        "items:\n"
        "  x: {number: 1}\n"
        "  y: {}\n"
        "  z: {number: 10}\n"
        "  w: {}\n");
    ASSERT_EQ(folder.Build().code, 0);
    const WorldFiles w = ReadBuiltWorld(folder.Out());
    // a 1, b 5, c 6, d 2, e 3: after a pin the numbers follow on from it,
    // passing over the pinned ones.
    ASSERT_EQ(w.locations.size(), 6u);
    EXPECT_EQ(w.locations[0].exits[0].Get(), 6);
    EXPECT_EQ(w.locations[1].exits[3].Get(), 1);
    for (std::size_t n = 1; n <= 6; ++n)
        EXPECT_EQ(w.locations[n - 1].number.Get(), static_cast<int>(n));
    // x 1, y 2, z 10, w 11: the item text files reach the highest number.
    EXPECT_EQ(w.takeTexts.size(), 11u);
}

TEST(WorldBuild, TextsOfDangersAndBarriersAreNumberedInOrderOfUseOnceEach) {
    const SourceFolder folder(
        "locations:\n"
        "  a:\n"
        "    dangers: [{needs: x, death: Fall}, {needs: y, death: Burn}]\n"
        "    barriers: [{item: x, refusal: No}]\n"
        "  b:\n"
        "    dangers: [{needs: x, death: Burn}, {needs: y, death: Drown, death_record: 5}, {needs: "
        "x, death: Cold}]\n"
        "    barriers: [{item: y, refusal: No}, {item: x, refusal: Never}]\n"
        "items: {x: {}, y: {}}\n");
    ASSERT_EQ(folder.Build().code, 0);
    const WorldFiles w = ReadBuiltWorld(folder.Out());
    const auto deaths = [&](std::size_t l) {
        std::vector<int> numbers;
        for (const DangerEntry& d : w.locations[l].dangers)
            if (!IsEmptyEntry(d)) numbers.push_back(d.deathText.Get());
        return numbers;
    };
    EXPECT_EQ(deaths(0), (std::vector<int>{1, 2}));
    EXPECT_EQ(deaths(1), (std::vector<int>{2, 5, 3}));
    ASSERT_EQ(w.dangerTexts.size(), 5u);
    EXPECT_EQ(TextOf(w.dangerTexts[2]), "Cold");
    EXPECT_EQ(TextOf(w.dangerTexts[3]), "");
    EXPECT_EQ(TextOf(w.dangerTexts[4]), "Drown");
    EXPECT_EQ(w.locations[1].barriers[0].refusalText.Get(), 1);
    EXPECT_EQ(w.locations[1].barriers[1].refusalText.Get(), 2);
    EXPECT_EQ(w.refusalTexts.size(), 2u);
}

TEST(WorldBuild, TheCreaturesOfALocationLieNextToEachOtherAndTheLocationNamesThem) {
    const SourceFolder folder(
        "locations:\n"
        "  den: {}\n"
        "  lair: {}\n"
        "  shown: {template: true, creatures: [bat, wolf]}\n"
        "creatures:\n"
        "  wolf: {name: VLK, location: lair, text: Vrčí.}\n"
        "  bat: {name: NETOPÝR, location: den}\n"
        "  bear: {name: MEDVĚD, location: lair}\n"
        "  ghost: {name: DUCH}\n");
    // Unchecked: the template's creatures lie in no location it is copied to.
    ASSERT_EQ(folder.Build({"--unchecked"}).code, 0);
    const WorldFiles w = ReadBuiltWorld(folder.Out());
    ASSERT_EQ(w.creatures.size(), 4u);
    const std::vector<std::string> expected = {"VLK", Utf8ToCp852("MEDVĚD"), Utf8ToCp852("NETOPÝR"),
                                               "DUCH"};
    const std::vector<int> where = {2, 2, 1, 0};
    for (std::size_t r = 0; r < 4; ++r) {
        EXPECT_EQ(std::string(w.creatures[r].Name()), expected[r]);
        EXPECT_EQ(w.creatures[r].location.Get(), where[r]);
    }
    EXPECT_EQ(TextOf(w.creatures[0].text), Utf8ToCp852("Vrčí."));
    EXPECT_EQ(w.locations[1].creatureNames[0].View(), "VLK");
    EXPECT_EQ(w.locations[1].creatureNames[1].View(), Utf8ToCp852("MEDVĚD"));
    EXPECT_TRUE(w.locations[1].creatureNames[2].Empty());
    EXPECT_EQ(w.locations[2].creatureNames[0].View(), Utf8ToCp852("NETOPÝR"));
    EXPECT_EQ(w.locations[2].creatureNames[1].View(), "VLK");
}

}  // namespace
}  // namespace vartomel

namespace vartomel {
namespace {

TEST(WorldBuild, AFolderAGameIsPlayingInIsLeftAlone) {
    testing::SourceFolder source("locations:\n  room: {description: Pokoj.}\n");
    ASSERT_EQ(source.Build().code, kToolDone);
    const auto before = testing::FolderFiles(source.Out());
    FileLock game;
    ASSERT_TRUE(game.TryLock((source.Out() / "vartomel.lock").string()));
    const testing::ToolResult refused = source.Build();
    EXPECT_EQ(refused.code, kToolErrors);
    EXPECT_NE(refused.err.find("a game is playing in"), std::string::npos) << refused.err;
    auto after = testing::FolderFiles(source.Out());
    after.erase("vartomel.lock");
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace vartomel

// ZPĚT on a real world: each command taken back leaves the world byte for
// byte as it was before it (the records in memory and every working file),
// a death's new game included; the history goes fifty commands deep and
// keeps only what each command changed.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compile/world_compiler.hpp"
#include "game/dispatch.hpp"
#include "platform/cp852.hpp"
#include "session/new_game.hpp"
#include "source/source_file.hpp"
#include "source/source_reader.hpp"
#include "tests/support/world_game.hpp"

namespace vartomel {
namespace {

// A rope to take, a barrel whose examination counts down, a crank that
// rebuilds the cellar and the yard and moves the cellar's creatures, and a
// cave that kills without a lamp.
constexpr const char* kWorld = R"(intro: Start.
ending: Konec.
hero:
  start: cellar
  carries: [bread]
locations:
  cellar:
    description: Sklep.
    exits: {north: yard}
    items: [rope, barrel, crank]
    creatures: [frog]
    usable: [crank]
    use_triggers:
      - {item: crank, target: cellar, template: cellar_open}
      - {item: crank, target: yard, template: yard_wet}
  yard:
    description: Dvur.
    exits: {south: cellar, north: cave}
  cave:
    description: Jeskyne.
    exits: {south: yard}
    dangers:
      - {needs: lamp, death: Ve tme jsi zakopl.}
  cellar_open:
    template: true
    description: Sklep je otevreny.
    exits: {north: yard}
    creatures: [cat]
  yard_wet:
    template: true
    description: Dvur je mokry.
    exits: {south: cellar, north: cave}
items:
  bread: {name: Chleba}
  rope: {name: Lano, take: Mas lano.}
  lamp: {name: Lampa}
  barrel:
    name: Sud
    takeable: false
    examine: Sud.
    staged_examine:
      - Sud je prazdny.
      - Sud duni.
      - Sud mlci.
    kills: [examine]
    death: {examine: Nikdy.}
  crank: {name: Klika, takeable: false, special_use: Cvak.}
creatures:
  frog: {name: Zaba, location: cellar, text: Zaba.}
  cat: {name: Kocka, location: cellar_open, text: Kocka.}
)";

WorldFiles Compiled(const char* yaml) {
    MessageLog log;
    CompiledWorld compiled = CompileWorld(ReadWorldYaml(SourceFile("world.yaml", yaml), log), log);
    EXPECT_FALSE(log.HasErrors()) << log.Report();
    return std::move(compiled.files);
}

template <typename Record>
void Append(std::vector<std::uint8_t>& to, const Record& record) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    to.insert(to.end(), bytes, bytes + sizeof record);
}

// Everything a command can change: the records in memory and the four
// working files as they are on the disk.
std::vector<std::uint8_t> Position(Game& game) {
    std::vector<std::uint8_t> position;
    Append(position, game.world.hero);
    Append(position, game.world.CurrentLocation);
    Append(position, game.world.items);
    for (const DataFileEntry& entry : kDataFiles) {
        if (entry.role != FileRole::kWorking) continue;
        std::ifstream file(game.world.files[entry.file].Path(), std::ios::binary);
        position.insert(position.end(), std::istreambuf_iterator<char>(file),
                        std::istreambuf_iterator<char>());
    }
    return position;
}

struct TakeBackGame {
    TakeBackGame() : w(Compiled(kWorld)) {
        Answer();
        w.Prepare();
        StartNewGame(w.game(), NewGameFrom::kBaseFiles);
    }
    // Enough keys for every wait a command makes (a pause, a death, an intro).
    void Answer() {
        for (int k = 0; k < 8; ++k) w.h.console.Key('\r');
    }
    void Run(const std::string& line) {
        Answer();
        RunCommandLine(w.game(), Utf8ToCp852(line));
    }
    testing::WorldGame w;
};

TEST(TakeBack, EachCommandTakenBackLeavesTheWorldByteForByteAsBeforeIt) {
    TakeBackGame t;
    Game& game = t.w.game();
    // A take, two stages of a count-down, a use that rebuilds two places and
    // moves creatures, a drop, a move, and a death in the dark.
    const std::vector<std::string> commands = {"seb lano",   "pro sud", "pro sud", "pou klika",
                                               "pol chleba", "s",       "s"};
    std::vector<std::vector<std::uint8_t>> before;
    for (const std::string& command : commands) {
        before.push_back(Position(game));
        t.Run(command);
        ASSERT_NE(Position(game), before.back()) << command << " changed nothing";
    }
    ASSERT_EQ(game.world.hero.location.Get(), 1);  // the new game after the death
    EXPECT_EQ(game.world.history.Depth(), commands.size());

    for (std::size_t k = commands.size(); k-- > 0;) {
        t.Run("zpět");
        EXPECT_EQ(Position(game) == before[k], true) << "after taking back " << commands[k];
    }
    EXPECT_EQ(game.world.history.Depth(), 0u);
    const std::vector<std::uint8_t> start = Position(game);
    t.Run("zpet");  // nothing left: nothing changes
    EXPECT_EQ(Position(game) == start, true);
}

TEST(TakeBack, FiftyCommandsDeepEachHoldingWhatItChanged) {
    TakeBackGame t;
    Game& game = t.w.game();
    for (int k = 0; k < 60; ++k) t.Run(k % 2 == 0 ? "s" : "j");
    EXPECT_EQ(game.world.history.Depth(), TakeBackHistory::kDepth);
    // A move changes the hero's location (in memory and in his file) and
    // the current location: far less than the three records whole.
    const std::size_t whole = 2 * sizeof(HeroRecord) + sizeof(LocationRecord);
    EXPECT_LT(game.world.history.HeldBytes(), TakeBackHistory::kDepth * whole / 4);
    for (std::size_t k = 0; k < TakeBackHistory::kDepth; ++k) t.Run("zpět");
    EXPECT_EQ(game.world.history.Depth(), 0u);
    EXPECT_EQ(game.world.hero.location.Get(), 1);  // after the tenth move, back in the cellar
}

TEST(TakeBack, CommandsThatChangeNothingAreNotKept) {
    TakeBackGame t;
    Game& game = t.w.game();
    for (const char* line : {"o", "pro zaba", "seb nic", "xyz", "zpet"}) t.Run(line);
    EXPECT_EQ(game.world.history.Depth(), 0u);
}

}  // namespace
}  // namespace vartomel

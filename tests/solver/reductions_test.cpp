// The solver's reductions on small worlds whose answers are known: each
// gives the same answers switched off, and each applies only where its
// condition holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "compile/world_compiler.hpp"
#include "solver/changing_records.hpp"
#include "solver/inert_items.hpp"
#include "solver/solver.hpp"
#include "source/source_file.hpp"
#include "source/source_reader.hpp"

namespace vartomel {
namespace {

CompiledWorld Compiled(const char* yaml) {
    MessageLog log;
    CompiledWorld compiled = CompileWorld(ReadWorldYaml(SourceFile("world.yaml", yaml), log), log);
    EXPECT_FALSE(log.HasErrors()) << log.Report();
    return compiled;
}

SolveResult Solved(const CompiledWorld& compiled, SolveOptions options) {
    options.verifyStates = true;
    return Solve(compiled.files,
                 {compiled.locationIds, compiled.itemIds, compiled.creatureIds, compiled.templates},
                 options);
}

// A lamp that lights the hall once the hero brings it; the hall's template
// and a cellar no exit leads to never change. A pebble nothing asks for.
constexpr const char* kLampWorld = R"(intro: Dvůr.
ending: Venku.
locations:
  yard:
    description: Dvůr.
    exits: {north: hall, east: shed}
    items: [pebble]
  shed:
    description: Kůlna.
    exits: {west: yard}
    items: [lamp]
  hall:
    description: Tmavá síň.
    exits: {south: yard}
    usable: [lamp]
    use_triggers:
      - {item: lamp, target: hall, template: hall_lit}
  hall_lit:
    template: true
    description: Světlá síň.
    exits: {south: yard, north: out}
  cellar:
    description: Sklep.
items:
  lamp: {name: Lampa, take: Vzal jsi lampu., special_use: Rozsvítil jsi.}
  pebble: {name: Oblázek, take: Vzal jsi oblázek., examine: Kulatý oblázek.}
)";

// The bridge falls behind the hero: crossing without the candle loses.
constexpr const char* kBridgeWorld = R"(intro: Jsi na břehu.
ending: Venku.
locations:
  shore:
    description: Břeh.
    exits: {east: bridge, north: hut}
    items: [candle]
  hut:
    description: Chata.
    exits: {south: shore}
    items: [cup]
  bridge:
    description: Most se za tebou zřítil.
    exits: {east: cave}
  cave:
    description: Jeskyně.
    exits: {west: bridge, south: out}
    dangers:
      - {needs: candle, death: Ve tmě jsi spadl do propasti., sudden: true}
items:
  candle: {name: Svíčka, take: Vzal jsi svíčku.}
  cup: {name: Hrnek, take: Vzal jsi hrnek.}
)";

// The answers that must not depend on how positions are grouped; with lost
// positions not expanded, only the way out and the dead ends.
void ExpectSameAnswers(const SolveResult& a, const SolveResult& b, bool all = true) {
    EXPECT_EQ(a.winnable, b.winnable);
    EXPECT_EQ(a.complete, b.complete);
    EXPECT_EQ(a.winning.size(), b.winning.size());
    ASSERT_EQ(a.deadEnds.size(), b.deadEnds.size());
    for (std::size_t i = 0; i < a.deadEnds.size(); ++i) {
        EXPECT_EQ(a.deadEnds[i].location, b.deadEnds[i].location);
        EXPECT_EQ(a.deadEnds[i].command, b.deadEnds[i].command);
    }
    if (!all) return;
    ASSERT_EQ(a.deaths.size(), b.deaths.size());
    for (std::size_t i = 0; i < a.deaths.size(); ++i) {
        EXPECT_EQ(a.deaths[i].location, b.deaths[i].location);
        EXPECT_EQ(a.deaths[i].command, b.deaths[i].command);
    }
    EXPECT_EQ(a.unreachable.locations, b.unreachable.locations);
    EXPECT_EQ(a.unreachable.items, b.unreachable.items);
    EXPECT_EQ(a.unreachable.triggers, b.unreachable.triggers);
    EXPECT_EQ(a.unreachable.dangers, b.unreachable.dangers);
}

struct Switch {
    const char* name;
    std::function<void(SolveOptions&)> off;
    bool sameEverything = true;
};

const std::vector<Switch>& Switches() {
    static const std::vector<Switch> switches = {
        {"only changing records", [](SolveOptions& o) { o.onlyChangingRecords = false; }},
        {"sorted lists", [](SolveOptions& o) { o.sortLists = false; }},
        {"inert items", [](SolveOptions& o) { o.inertItems = false; }},
        {"zones", [](SolveOptions& o) { o.zones = false; }},
        {"prove lost", [](SolveOptions& o) { o.proveLost = false; }, false},
        {"killing stages", [](SolveOptions& o) { o.killingStagesRideAlong = false; }},
    };
    return switches;
}

TEST(SolverReductions, EachSwitchedOffGivesTheSameAnswers) {
    for (const char* yaml : {kLampWorld, kBridgeWorld}) {
        const CompiledWorld world = Compiled(yaml);
        const SolveResult reduced = Solved(world, {});
        for (const Switch& s : Switches()) {
            SCOPED_TRACE(s.name);
            SolveOptions options;
            s.off(options);
            ExpectSameAnswers(reduced, Solved(world, options), s.sameEverything);
        }
    }
}

TEST(SolverReductions, OnlyTheRecordsThatCanChangeAreHeld) {
    // Where the hero can stand, and the target of a rebuild: not the
    // template, nor the cellar no exit leads to.
    const CompiledWorld world = Compiled(kLampWorld);
    std::vector<std::string> changing;
    const std::vector<bool> can = RecordsThatCanChange(world.files);
    for (std::size_t r = 0; r < can.size(); ++r)
        if (can[r]) changing.push_back(world.locationIds[r]);
    EXPECT_EQ(changing, (std::vector<std::string>{"yard", "shed", "hall"}));
}

// The lamp world with a barrier that names the pebble: its place matters.
constexpr const char* kBarredPebbleWorld = R"(intro: Dvůr.
ending: Venku.
locations:
  yard:
    description: Dvůr.
    exits: {north: hall, east: shed}
    items: [pebble]
  shed:
    description: Kůlna.
    exits: {west: yard}
    items: [lamp]
    barriers:
      - {item: pebble, refusal: S oblázkem ne.}
  hall:
    description: Tmavá síň.
    exits: {south: yard}
    usable: [lamp]
    use_triggers:
      - {item: lamp, target: hall, template: hall_lit}
  hall_lit:
    template: true
    description: Světlá síň.
    exits: {south: yard, north: out}
items:
  lamp: {name: Lampa, take: Vzal jsi lampu., special_use: Rozsvítil jsi.}
  pebble: {name: Oblázek, take: Vzal jsi oblázek., examine: Kulatý oblázek.}
)";

std::vector<std::string> InertIds(const CompiledWorld& world) {
    std::vector<std::string> ids;
    const std::vector<bool> inert = InertItems(world.files, true);
    for (std::size_t i = 0; i < world.itemIds.size(); ++i)
        if (inert[i] && !world.itemIds[i].empty()) ids.push_back(world.itemIds[i]);
    return ids;
}

TEST(SolverReductions, WhereAnItemNothingNamesLiesTellsNoPositionsApart) {
    const CompiledWorld lamp = Compiled(kLampWorld);
    EXPECT_EQ(InertIds(lamp), (std::vector<std::string>{"pebble"}));
    // Zones would hold the pebble by its zone anyway: without them.
    SolveOptions reducing, exact;
    reducing.zones = exact.zones = false;
    exact.inertItems = false;
    const SolveResult reduced = Solved(lamp, reducing), full = Solved(lamp, exact);
    EXPECT_LT(reduced.states, full.states);
    EXPECT_EQ(reduced.winning,
              (std::vector<std::string>{"v", "seb lampa", "z", "s", "pou lampa", "s"}));
    // A barrier names the pebble: it stays exact, and so does the search.
    const CompiledWorld barred = Compiled(kBarredPebbleWorld);
    EXPECT_TRUE(InertIds(barred).empty());
    EXPECT_EQ(Solved(barred, reducing).states, Solved(barred, exact).states);
}

TEST(SolverReductions, ListOrderMattersOnlyForTwoItemsOfOneNameInSightAtOnce) {
    // Two doors named alike: one before, one after the rebuild, never in one
    // place; with a takeable one of the same name they can meet.
    struct Case {
        const char* openDoor;
        bool orderIgnored;
    };
    for (const Case c : {Case{"takeable: false", true}, Case{"takeable: true", false}}) {
        const std::string yaml = std::string(R"(intro: Síň.
ending: Venku.
locations:
  hall:
    description: Síň.
    exits: {east: porch}
    items: [door]
    usable: [door]
    use_triggers:
      - {item: door, target: hall, template: hall_open}
  porch: {description: Zápraží., exits: {west: hall}}
  hall_open:
    template: true
    description: Otevřeno.
    exits: {east: porch, north: out}
    items: [open_door]
items:
  door: {name: Dveře, takeable: false, special_use: Vrzly.}
  open_door: {name: Dveře, )") + c.openDoor +
                                 R"(}
)";
        const SolveResult result = Solved(Compiled(yaml.c_str()), {});
        EXPECT_EQ(result.itemOrderIgnored, c.orderIgnored) << c.openDoor;
        EXPECT_TRUE(result.winnable);
    }
}

TEST(SolverReductions, TheHeroAndTheFreeItemsAreHeldByTheirZones) {
    // The shore and the hut are one zone: where the hero stands in it and
    // where the cup lies there tell no positions apart.
    const CompiledWorld bridge = Compiled(kBridgeWorld);
    SolveOptions exact;
    exact.zones = false;
    const SolveResult zoned = Solved(bridge, {}), full = Solved(bridge, exact);
    EXPECT_LT(zoned.states, full.states);
    EXPECT_EQ(zoned.winning, (std::vector<std::string>{"seb svíčka", "v", "v", "j"}));
    // A danger on every way in: no exit is free, no zone holds two places.
    const CompiledWorld guarded = Compiled(R"(intro: Síň.
ending: Venku.
locations:
  hall:
    description: Síň.
    exits: {north: gate}
    items: [key]
    dangers:
      - {needs: key, death: Padl jsi.}
  gate:
    description: Brána.
    exits: {south: hall, north: out}
    dangers:
      - {needs: key, death: Strážný tě probodl.}
items:
  key: {name: Klíč, take: Vzal jsi klíč.}
)");
    EXPECT_EQ(Solved(guarded, {}).states, Solved(guarded, exact).states);
}

// The sea warns twice before it takes the hero; the shell kills the third
// time it is looked at, but each look also uses it up, so its counter does
// more than count the tries.
constexpr const char* kSeaWorld = R"(intro: Pláž.
ending: Venku.
locations:
  beach:
    description: Pláž.
    exits: {north: dune}
    items: [sea, shell]
  dune:
    description: Duna.
    exits: {south: beach, north: out}
items:
  sea:
    name: Moře
    takeable: false
    take: Moře se sebrat nedá.
    staged_use:
      - První vlna tě porazila.
      - Druhá vlna tě táhla s sebou.
      - Skočil jsi do vln po hlavě.
    kills: [use]
    death:
      use: Moře tě odneslo.
  shell:
    name: Mušle
    take: Vzal jsi mušli.
    staged_examine:
      - Mušle.
      - Mušle se leskne.
      - Mušle tě kousla.
    kills: [examine]
    consumed_on_examine: SHELL_CONSUMED
    death:
      examine: Mušle byla jedovatá.
)";

std::string SeaWorld(bool shellConsumed) {
    std::string yaml = kSeaWorld;
    yaml.replace(yaml.find("SHELL_CONSUMED"), 14, shellConsumed ? "true" : "false");
    return yaml;
}

TEST(SolverReductions, CountersThatOnlyCountTriesTowardsADeathTellNoPositionsApart) {
    for (const bool consumed : {false, true}) {
        SCOPED_TRACE(consumed ? "the shell used up by a look" : "the shell only looked at");
        const std::string yaml = SeaWorld(consumed);
        const CompiledWorld world = Compiled(yaml.c_str());
        SolveOptions exact;
        exact.killingStagesRideAlong = false;
        const SolveResult riding = Solved(world, {}), kept = Solved(world, exact);
        ExpectSameAnswers(riding, kept);
        EXPECT_TRUE(riding.complete);
        EXPECT_TRUE(riding.winnable);
        EXPECT_TRUE(riding.faults.empty());
        // The sea's counter (3, 2, 1) rides along, and the shell's (3, 2, 1)
        // only when a look does nothing but count.
        EXPECT_EQ(kept.states, riding.states * (consumed ? 3u : 9u)) << riding.states;
        // The death is still found, by trying on: the line tries three times.
        const auto sea =
            std::find_if(riding.deaths.begin(), riding.deaths.end(),
                         [](const FatalCommand& d) { return d.command == "pou moře"; });
        ASSERT_NE(sea, riding.deaths.end());
        EXPECT_EQ(sea->location, "beach");
        EXPECT_EQ(sea->text, "Moře tě odneslo.");
        EXPECT_EQ(sea->commands, (CommandList{"pou moře", "pou moře", "pou moře"}));
        // And every text of it shown.
        EXPECT_EQ(riding.unreachable.texts, kept.unreachable.texts);
    }
}

TEST(SolverReductions, ThePositionsTheRelaxedGameProvesLostAreNotExpanded) {
    // Over the bridge without the candle: the shore and its candle are out
    // of reach for good. The dead end is still the crossing.
    const CompiledWorld bridge = Compiled(kBridgeWorld);
    SolveOptions searched;
    searched.proveLost = false;
    const SolveResult proved = Solved(bridge, {}), full = Solved(bridge, searched);
    EXPECT_GT(proved.provedLost, 0u);
    EXPECT_EQ(full.provedLost, 0u);
    EXPECT_LT(proved.commandsRun, full.commandsRun);
    ASSERT_EQ(proved.deadEnds.size(), 1u);
    EXPECT_EQ(proved.deadEnds[0].commands, (std::vector<std::string>{"v"}));
    EXPECT_EQ(proved.deadEnds[0].states, full.deadEnds[0].states);
    // A world lost from the start is searched whole: nothing would be told else.
    const CompiledWorld locked = Compiled(R"(intro: Síň.
ending: Venku.
locations:
  hall: {description: Síň., exits: {north: gate}}
  gate:
    description: Brána.
    exits: {south: hall, north: out}
    dangers:
      - {needs: key, death: Strážný tě probodl.}
items:
  key: {name: Klíč}
)");
    const SolveResult lockedResult = Solved(locked, {});
    EXPECT_FALSE(lockedResult.winnable);
    EXPECT_EQ(lockedResult.provedLost, 0u);
    EXPECT_EQ(lockedResult.deaths.size(), 1u);
}

}  // namespace
}  // namespace vartomel

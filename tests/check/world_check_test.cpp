// vartomel-world check: a table of small broken worlds, each found with its
// own message at its place; clean worlds pass; the exit codes.

#include <gtest/gtest.h>

#include <functional>

#include "compile/world_compiler.hpp"
#include "platform/cp852.hpp"
#include "source/source_reader.hpp"
#include "tests/support/source_folder.hpp"

namespace vartomel {
namespace {

namespace fs = std::filesystem;
using testing::RunTool;

// A clean world: two places, a template, a creature, two items, a way out.
const char* const kCleanWorld =
    "hero: {start: a, carries: [lamp]}\n"
    "locations:\n"
    "  a: {description: Les., exits: {north: b, south: out}, items: [rope]}\n"
    "  b:\n"
    "    description: Jeskyně.\n"
    "    exits: {south: a}\n"
    "    take_triggers: [{item: rope, target: b, template: t}]\n"
    "    dangers: [{needs: lamp, death: Tma., sudden: true}]\n"
    "    barriers: [{item: rope, refusal: Ne.}]\n"
    "  t: {template: true, description: Jeskyně bez lana a se sovou., exits: {south: a}, "
    "creatures: [owl]}\n"
    "items:\n"
    "  rope: {name: Lano}\n"
    "  lamp: {name: Lampa}\n"
    "creatures:\n"
    "  owl: {name: Sova, location: t}\n";

WorldFiles CleanWorld() {
    MessageLog log;
    const SourceWorld source = ReadWorldYaml(SourceFile("world.yaml", kCleanWorld), log);
    CompiledWorld compiled = CompileWorld(source, log);
    EXPECT_FALSE(log.HasErrors()) << log.Report();
    return compiled.files;
}

struct BrokenWorld {
    const char* name;
    std::function<void(WorldFiles&)> damage;
    // The file, where in it, and the message: "lokace.dta: location 1 (record 0), items: error:
    // lists".
    std::string expected;
    // How many errors and warnings in all: a broken rule may break others
    // that follow from it (a template no longer copied loses its creatures).
    std::size_t errors = 1, warnings = 0;
};

std::vector<BrokenWorld> BrokenWorlds() {
    const auto fill = [](auto& list, std::size_t count, auto value) {
        for (std::size_t k = 0; k < count; ++k) list[k] = value;
    };
    return {
        {"items over capacity", [&](WorldFiles& w) { fill(w.locations[0].items, 100, Int16LE(1)); },
         "lokace.dta: location 1 (record 0), items: error: lists 100 items; a location holds at "
         "most 99"},
        {"usable items over capacity",
         [&](WorldFiles& w) { fill(w.locations[0].usableItems, 100, Int16LE(1)); },
         "lokace.dta: location 1 (record 0), usableItems: error: lists 100 usable items",
         // The rope is usable now, with no text for the use anywhere.
         1, 2},
        {"examine reveals over capacity",
         [&](WorldFiles& w) {
             fill(w.locations[0].examineReveals, 20, ExamineReveal{1, 2, 1});
         },
         "lokace.dta: location 1 (record 0), examineReveals: error: lists 20 examine reveals; a "
         "location holds at most 19",
         // The rope's examinations now show its texts, which it has none of.
         1, 2},
        {"use reveals over capacity",
         [&](WorldFiles& w) {
             fill(w.locations[0].useReveals, 20, UseReveal{1, 2});
         },
         "lokace.dta: location 1 (record 0), useReveals: error: lists 20 use reveals"},
        {"dangers over capacity",
         [&](WorldFiles& w) {
             fill(w.locations[0].dangers, 100, DangerEntry{2, 1});
         },
         "lokace.dta: location 1 (record 0), dangers: error: lists 100 dangers; a location holds "
         "at most 99"},
        {"carried over capacity", [&](WorldFiles& w) { fill(w.hero.carried, 500, Int16LE(2)); },
         "geroj.dta: record 0, carried: error: carries 500 items"},
        {"item name too long", [](WorldFiles& w) { w.items.names[1].length = 31; },
         "pred.dta: item 2 (Lampa), name: error: the name is 31 characters long; a name holds at "
         "most 30"},
        {"verb name too long",
         [](WorldFiles& w) {
             w.locations[0].localVerbs[0].Set("TANC");
             w.locations[0].localVerbs[0].length = 40;
             w.locations[0].localVerbItems[0] = 1;
         },
         "lokace.dta: location 1 (record 0), verbs[1]: error: verb 1's name is 40 characters long"},
        {"creature name too long",
         [](WorldFiles& w) { w.AddCreature(std::string(31, 'x'), 0, ""); },
         "hlemzy.dta: creature record 1: error: the name is 31 characters long"},
        {"a description without end",
         [](WorldFiles& w) { std::fill_n(w.locations[1].description, kDescriptionSize, 'x'); },
         "lokace.dta: location 2 (record 1), description: error: the description has no end"},
        {"a take text without end", [](WorldFiles& w) { w.takeTexts[1].fill('x'); },
         "seber.dta: record 1: error: the text has no end: a text holds at most 1999 bytes"},
        {"examine stage beyond its group", [](WorldFiles& w) { w.items.examineStage[0] = 4; },
         "pred.dta: item 1 (Lano), examineStage: error: examine stage 4 reaches beyond the item's "
         "3 staged examine texts"},
        {"use stage beyond the file",
         [](WorldFiles& w) {
             w.items.useStage[1] = 5;
             w.stagedUseTexts.resize(7);
         },
         "pred.dta: item 2 (Lampa), useStage: error: use stage 5 reads record 9 of pouzij.dta, "
         "which the file does not hold",
         1, 1},
        {"exit to no location", [](WorldFiles& w) { w.locations[0].exits[2] = 9; },
         "lokace.dta: location 1 (record 0), exits.east: error: exit east is location 9, which the "
         "world does not hold (it has 3)"},
        {"exit into a template", [](WorldFiles& w) { w.locations[0].exits[2] = 3; },
         "lokace.dta: location 1 (record 0), exits.east: error: exit east leads to location 3, a "
         "template"},
        {"a location's own number", [](WorldFiles& w) { w.locations[1].number = 0; },
         "lokace.dta: location 2 (record 1), number: error: its own number is location 0, which "
         "the world does not hold (it has 3)"},
        {"trigger target", [](WorldFiles& w) { w.locations[1].takeTriggers[0].target = 9; },
         "lokace.dta: location 2 (record 1), take_triggers[1].target: error: the target of take "
         "trigger 1 is location 9"},
        // A fuzz finding: the exits a template gives the places it is copied
        // to were added to the list being read when it was copied onto itself.
        {"a template copied onto itself",
         [](WorldFiles& w) {
             w.locations[1].takeTriggers[0].target = 3;
             w.locations[2].exits[0] = 1;
             w.creatures[0].location = 2;
         },
         "lokace.dta: location 3 (record 2), creatureNames[1]: error: names the creature \"Sova\", "
         "but no creature of that name lies in a location this template is copied to",
         1, 1},
        {"trigger template",
         [](WorldFiles& w) { w.locations[1].takeTriggers[0].templateLocation = std::int16_t{-2}; },
         "lokace.dta: location 2 (record 1), take_triggers[1].template: error: the template of "
         "take trigger 1 is location -2",
         1, 1},
        {"item number out of range", [](WorldFiles& w) { w.locations[0].items[1] = 600; },
         "lokace.dta: location 1 (record 0), items[2]: error: item 2 lying here is item 600, "
         "outside 1..500"},
        {"verb without item", [](WorldFiles& w) { w.locations[0].localVerbs[0].Set("TANC"); },
         "lokace.dta: location 1 (record 0), verbs[1]: error: the item of verb 1 is item 0, "
         "outside 1..500"},
        {"death text out of its file",
         [](WorldFiles& w) { w.locations[1].dangers[0].deathText = 5; },
         "lokace.dta: location 2 (record 1), dangers[1].death: error: danger 1 has death text 5, "
         "which deads.dta does not hold (it has 1 records)"},
        {"refusal text out of its file",
         [](WorldFiles& w) { w.locations[1].barriers[0].refusalText = 0; },
         "lokace.dta: location 2 (record 1), barriers[1].refusal: error: barrier 1 has refusal "
         "text 0, which nogou.dta does not hold"},
        {"a creature named where it does not lie",
         [](WorldFiles& w) { w.locations[0].creatureNames[0].Set("Sova"); },
         "lokace.dta: location 1 (record 0), creatureNames[1]: error: names the creature \"Sova\", "
         "but no creature of that name lies in this location"},
        {"a template naming a creature of no target",
         [](WorldFiles& w) { w.creatures[0].location = 1; },
         "lokace.dta: location 3 (record 2), creatureNames[1]: error: names the creature \"Sova\", "
         "but no creature of that name lies in a location this template is copied to",
         1, 1},
        {"creatures of a location apart",
         [](WorldFiles& w) {
             w.AddCreature(Utf8ToCp852("Netopýr"), 1, "");
             w.AddCreature("Pavouk", 3, "");
         },
         "hlemzy.dta: creature record 2, location: error: lies in location 3, but not next to the "
         "location's other creatures (record 0)",
         // Neither is listed where it lies.
         1, 2},
        {"a creature in no location", [](WorldFiles& w) { w.creatures[0].location = 9; },
         "hlemzy.dta: creature record 0, location: error: its location is location 9, which the "
         "world does not hold",
         2},
        {"the hero nowhere", [](WorldFiles& w) { w.hero.location = 0; },
         "geroj.dta: record 0, location: error: the start is location 0, which the world does not "
         "hold",
         1, 4},
        {"an intro without end", [](WorldFiles& w) { w.storyTexts.intro.fill('i'); },
         "other.dta: record 0, intro: error: the intro has no end"},
        {"a location nothing reaches", [](WorldFiles& w) { w.Location(4).exits[0] = 1; },
         "lokace.dta: location 4 (record 3): warning: nothing reaches this location", 0, 1},
        {"an item never in play", [](WorldFiles& w) { w.locations[0].items[0] = 0; },
         "pred.dta: item 1 (Lano): warning: never comes into play", 0, 1},
        {"no way out", [](WorldFiles& w) { w.locations[0].exits[1] = 0; },
         ": warning: the world has no way out", 0, 1},
        {"a use trigger that never fires",
         [](WorldFiles& w) {
             w.Location(4);
             w.locations[0].useTriggers[0] = TriggerEntry{1, 1, 4};
         },
         "lokace.dta: location 1 (record 0), use_triggers[1]: warning: use trigger 1 never fires: "
         "its item is not usable here",
         0, 1},
        {"an item without its text records", [](WorldFiles& w) { w.takeTexts.resize(1); },
         "pred.dta: item 2 (Lampa): warning: has no record in seber.dta: the game stops with a "
         "read error",
         0, 1},
    };
}

TEST(WorldCheck, EachBrokenRuleIsFoundWithItsOwnMessage) {
    for (const BrokenWorld& broken : BrokenWorlds()) {
        SCOPED_TRACE(broken.name);
        testing::TempDir dir;
        WorldFiles w = CleanWorld();
        broken.damage(w);
        w.WriteTo(dir.Dir());
        const testing::ToolResult result = RunTool({"check", dir.Dir()});
        EXPECT_EQ(result.code, broken.errors > 0 ? 2 : 0) << result.out;
        // A message about the world as a whole names the folder itself.
        const std::string place = broken.expected[0] == ':' ? dir.Path().string() : dir.Dir();
        EXPECT_NE(result.out.find(place + broken.expected), std::string::npos) << result.out;
        const std::string counts = "check: " + std::to_string(broken.errors) +
                                   (broken.errors == 1 ? " error, " : " errors, ") +
                                   std::to_string(broken.warnings) +
                                   (broken.warnings == 1 ? " warning" : " warnings");
        EXPECT_NE(result.out.find(counts), std::string::npos) << result.out;
        if (broken.errors == 0) {
            EXPECT_EQ(RunTool({"check", dir.Dir(), "--strict"}).code, 1);
        }
    }
}

TEST(WorldCheck, ACleanWorldPassesPackedPlainAndAsSource) {
    const testing::SourceFolder folder(kCleanWorld, "Nápověda\n", "Logo\n");
    ASSERT_EQ(folder.Build().code, 0);
    for (const fs::path& path : {folder.Source(), folder.Source() / "world.yaml", folder.Out()}) {
        const testing::ToolResult result = RunTool({"check", path.string(), "--strict"});
        EXPECT_EQ(result.code, 0) << path << result.out;
        EXPECT_NE(result.out.find("is clean"), std::string::npos) << result.out;
    }
    testing::TempDir plain;
    CleanWorld().WriteTo(plain.Dir());
    EXPECT_EQ(RunTool({"check", plain.Dir(), "--strict"}).code, 0);
    const testing::SourceFolder example(testing::DocumentedFile("world.yaml"),
                                        testing::DocumentedFile("help.txt"),
                                        testing::DocumentedFile("logo.txt"));
    const testing::ToolResult result = RunTool({"check", example.Source().string(), "--strict"});
    EXPECT_EQ(result.code, 0) << result.out;
}

// A template may bring creatures of its own: the transformation moves in
// the creatures that lie in the template.
TEST(WorldCheck, ATemplateBringingItsOwnCreatureIsClean) {
    const testing::SourceFolder folder(
        "locations:\n"
        "  a: {description: Les., exits: {north: b, south: out}, items: [rope]}\n"
        "  b:\n"
        "    description: Jeskyně.\n"
        "    exits: {south: a}\n"
        "    take_triggers: [{item: rope, target: b, template: t}]\n"
        "  t: {template: true, description: Jeskyně se sovou., exits: {south: a}}\n"
        "items:\n"
        "  rope: {name: Lano}\n"
        "creatures:\n"
        "  owl: {name: Sova, location: t}\n",
        "Nápověda\n", "Logo\n");
    const testing::ToolResult result = RunTool({"check", folder.Source().string(), "--strict"});
    EXPECT_EQ(result.code, 0) << result.out;
}

TEST(WorldCheck, ARuleBrokenInASourceIsFoundAtItsLineAndColumn) {
    struct Case {
        const char* name;
        std::string worldYaml;
        std::string expected;
        std::string help = {};
        int code = 2;
    };
    const std::string rest = "items: {rope: {name: Lano}}\n";
    std::string fortyLines, closingLines;
    for (int k = 0; k < 40; ++k) fortyLines += "řádek\n";
    for (int k = 0; k < 26; ++k) closingLines += "  Konec.\n";
    const std::vector<Case> cases = {
        {"exit into a template",
         "locations:\n  a: {exits: {north: t, south: out}, items: [rope], use_triggers: [{item: "
         "rope, target: a, template: t}]}\n"
         "  t: {template: true}\n" +
             rest,
         "world.yaml:2:22: error: location a: exit north leads to location t, a template"},
        {"template not marked",
         "locations:\n  a: {exits: {south: out}, items: [rope], use_triggers: [{item: rope, "
         "target: a, template: b}]}\n"
         "  b: {}\n" +
             rest,
         "world.yaml:2:92: error: location a: the template of use trigger 1, location b, is not "
         "marked template: true"},
        {"raw bytes that break a rule",
         "locations:\n  a: {exits: {south: out}, items: [rope]}\n" + rest +
             "hero: {carries: [rope]}\nraw:\n  geroj.dta:\n    bytes:\n"
             "      - {record: 0, offset: 2, hex: \"0003\"}\n",
         "world.yaml:8:9: error: the hero: carried item 2 is item 768, outside 1..500"},
        {"a location nothing reaches",
         "locations:\n  a: {exits: {south: out}, items: [rope]}\n  b: {}\n" + rest,
         "world.yaml:3:3: warning: location b: nothing reaches this location",
         {},
         0},
        {"an unused template",
         "locations:\n  a: {exits: {south: out}, items: [rope]}\n  b: {template: true}\n" + rest,
         "world.yaml:3:3: warning: location b: this template is used by no trigger",
         {},
         0},
        {"an item never in play",
         "locations:\n  a: {exits: {south: out}}\n" + rest,
         "world.yaml:3:9: warning: item rope: never comes into play",
         {},
         0},
        {"a creature named where it does not lie",
         "locations:\n  a: {exits: {south: out}, items: [rope], creatures: [owl]}\n  b: {}\n" +
             rest + "creatures: {owl: {name: Sova, location: b}}\n",
         "world.yaml:2:55: error: location a: names the creature \"Sova\", but no creature of that "
         "name lies in this location"},
        {"help too long", "locations:\n  a: {exits: {south: out}, items: [rope]}\n" + rest,
         "help.txt:39:1: error: the help holds 40 lines; the help screen shows 38", fortyLines},
        {"help line too long", "locations:\n  a: {exits: {south: out}, items: [rope]}\n" + rest,
         "help.txt:2:77: error: line 2 of the help is longer than the 76 characters",
         "ok\n" + std::string(80, 'y') + "\n"},
        {"closing lines too many",
         "locations:\n  a: {exits: {south: out}, items: [rope]}\n" + rest + "closing: |\n" +
             closingLines,
         "world.yaml:4:10: warning: the closing lines are 26 lines; the game shows the first 25",
         {},
         0},
        {"closing line too long",
         "locations:\n  a: {exits: {south: out}, items: [rope]}\n" + rest + "closing: \"Konec.\\n" +
             std::string(81, 'z') + "\"\n",
         "world.yaml:4:10: warning: line 2 of the closing lines is 81 characters long; the game "
         "shows 80",
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::SourceFolder folder(c.worldYaml, c.help);
        const testing::ToolResult result = RunTool({"check", folder.Source().string()});
        EXPECT_EQ(result.code, c.code) << result.out;
        EXPECT_NE(result.out.find((folder.Source() / c.expected).string()), std::string::npos)
            << result.out;
    }
}

TEST(WorldCheck, WhatAPlayerWouldMeetIsAWarningAtItsPlace) {
    struct Case {
        const char* name;
        std::string worldYaml;
        std::string expected;  // "" for a world with no warning
    };
    const std::string lamp = "items: {lamp: {name: Lampa}}\n";
    const std::vector<Case> cases = {
        {"an item in two places",
         "locations:\n  a: {exits: {north: b, south: out}, items: [lamp]}\n"
         "  b: {exits: {south: a}, items: [lamp]}\n" +
             lamp,
         "world.yaml:3:34: warning: location b: item lamp lies here, but it lies in location a "
         "already: the player can come to hold two; list it in one place only"},
        {"an item lying and carried",
         "hero: {carries: [lamp]}\nlocations:\n  a: {exits: {south: out}, items: [lamp]}\n" + lamp,
         "world.yaml:3:36: warning: location a: item lamp lies here, but the hero carries it "
         "already"},
        {"a creature no text names",
         "locations:\n  a: {description: Les., exits: {south: out}}\n"
         "creatures: {owl: {name: Sova, location: a}}\n",
         "world.yaml:3:13: warning: location a: the creature \"Sova\" is here, but the "
         "description never names it: the player cannot know it is there; mention it in the "
         "description"},
        {"a creature named as Czech bends it",
         "locations:\n  a: {description: Vidíš sovu., exits: {south: out}}\n"
         "creatures: {owl: {name: Sova, location: a}}\n",
         ""},
        {"a verb with a capital Czech letter",
         "locations:\n  a: {exits: {south: out}, items: [lamp], verbs: [{name: ZPÍVEJ, item: "
         "lamp}]}\n" +
             lamp,
         "world.yaml:2:58: warning: location a: verb \"ZPÍVEJ\" holds the capital Í, which a "
         "player typing small letters never matches exactly (a typed word is upper-cased in "
         "a-z only, so it becomes ZPíVEJ, and only the loose retry finds it, after every exact "
         "match); write í instead"},
        {"a name with a capital Czech letter",
         "locations:\n  a: {exits: {south: out}, items: [tea]}\nitems: {tea: {name: Čaj}}\n",
         "world.yaml:3:9: warning: item tea: the name \"Čaj\" holds the capital Č"},
        {"a danger's item where the hero cannot get",
         "locations:\n  a: {exits: {north: b, south: out}}\n"
         "  b: {exits: {south: a}, dangers: [{needs: lamp}]}\n  c: {items: [lamp]}\n" +
             lamp,
         "world.yaml:3:44: warning: location b: danger 1 needs item lamp, which lies only where "
         "the hero cannot get (location c)"},
        {"a danger's item behind a one-way exit",
         "locations:\n  a: {exits: {north: b, east: c, south: out}}\n"
         "  b: {exits: {south: a}, dangers: [{needs: lamp}]}\n  c: {items: [lamp]}\n" +
             lamp,
         "world.yaml:3:44: warning: location b: danger 1 needs item lamp, which lies only in "
         "location c, from where no exit leads back here: the hero cannot bring it"},
        {"a danger's item with a way back",
         "locations:\n  a: {exits: {north: b, east: c, south: out}}\n"
         "  b: {exits: {south: a}, dangers: [{needs: lamp, death: Tma., sudden: true}]}\n"
         "  c: {exits: {west: a}, items: [lamp]}\n" +
             lamp,
         ""},
        {"a use trigger's item behind a one-way exit",
         "locations:\n  a: {exits: {east: c, west: e, south: out}}\n  c: {items: [lamp]}\n"
         "  e: {exits: {east: a}, usable: [lamp], use_triggers: [{item: lamp, target: e, "
         "template: t}]}\n  t: {template: true, exits: {east: a}}\n" +
             lamp,
         "world.yaml:4:63: warning: location e: use trigger 1 needs item lamp, which lies only in "
         "location c"},
        {"a barrier's item where the hero cannot get",
         "locations:\n  a: {exits: {north: b, south: out}}\n"
         "  b: {exits: {south: a}, barriers: [{item: lamp}]}\n  c: {items: [lamp]}\n" +
             lamp,
         "world.yaml:3:44: warning: location b: barrier 1 refuses item lamp, which lies only where "
         "the hero cannot get"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::SourceFolder folder(c.worldYaml);
        const testing::ToolResult result = RunTool({"check", folder.Source().string()});
        EXPECT_EQ(result.code, 0) << result.out;
        if (c.expected.empty()) {
            EXPECT_EQ(result.out.find("warning"), std::string::npos) << result.out;
            continue;
        }
        EXPECT_NE(result.out.find((folder.Source() / c.expected).string()), std::string::npos)
            << result.out;
    }
}

TEST(WorldCheck, BuildRefusesWhatCheckCallsAnErrorUnlessUnchecked) {
    const testing::SourceFolder folder(
        "locations:\n  a: {exits: {south: out}, items: [rope], usable: [rope], use_triggers: "
        "[{item: rope, target: a, template: b}]}\n  b: {}\nitems: {rope: {name: Lano}}\n");
    const std::string message =
        (folder.Source() /
         "world.yaml:2:108: error: location a: the template of use trigger 1, "
         "location b, is not marked template: true")
            .string();
    const testing::ToolResult checked = RunTool({"check", folder.Source().string()});
    EXPECT_EQ(checked.code, 2);
    EXPECT_NE(checked.out.find(message), std::string::npos) << checked.out;
    const testing::ToolResult refused = folder.Build();
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find(message), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(folder.Out()));
    EXPECT_EQ(folder.Build({"--unchecked"}).code, 0);
    EXPECT_TRUE(fs::exists(folder.Out() / "lokace.kpf"));
}

TEST(WorldCheck, ALogoTooLargeAndAFileCutShortAreFound) {
    testing::TempDir dir;
    CleanWorld().WriteTo(dir.Dir());
    dir.Write("logo.kpf", std::vector<unsigned char>(20001, 'x'));
    std::vector<unsigned char> locations = dir.Read("lokace.dta");
    locations.resize(locations.size() - 100);
    dir.Write("lokace.dta", locations);
    const testing::ToolResult result = RunTool({"check", dir.Dir()});
    EXPECT_EQ(result.code, 2);
    EXPECT_NE(result.out.find(dir.Dir() + "logo.kpf: error: the logo is 20001 bytes in code page "
                                          "852; the game shows at most 20000"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find(
                  dir.Dir() +
                  "lokace.dta: error: 15770 bytes are not a whole number of 5290-byte records"),
              std::string::npos)
        << result.out;
}

TEST(WorldCheck, ClosingLinesBeyondTheScreenOfABuiltWorldAreFoundAtTheirLine) {
    testing::TempDir dir;
    CleanWorld().WriteTo(dir.Dir());
    std::string closing = "Konec.\r\n" + std::string(81, 'z') + "\r\n";
    for (int k = 0; k < 24; ++k) closing += "Konec.\r\n";
    dir.Write("closing.txt", std::vector<unsigned char>(closing.begin(), closing.end()));
    const testing::ToolResult result = RunTool({"check", dir.Dir()});
    EXPECT_EQ(result.code, 0) << result.out;
    for (const char* expected :
         {"closing.txt:2:81: warning: line 2 of the closing lines is 81 characters long",
          "closing.txt:26:1: warning: the closing lines are 26 lines; the game shows the first 25"})
        EXPECT_NE(result.out.find(dir.Dir() + expected), std::string::npos) << result.out;
}

TEST(WorldCheck, ADamagedPackedWorldIsReportedNamingTheFile) {
    const testing::SourceFolder folder(kCleanWorld);
    ASSERT_EQ(folder.Build().code, 0);
    std::filesystem::resize_file(folder.Out() / "data.cfg", 30);
    const testing::ToolResult result = RunTool({"check", folder.Out().string()});
    EXPECT_EQ(result.code, 2);
    EXPECT_NE(result.out.find((folder.Out() / "data.cfg").string() + ": error: cannot be unpacked"),
              std::string::npos)
        << result.out;
}

}  // namespace
}  // namespace vartomel

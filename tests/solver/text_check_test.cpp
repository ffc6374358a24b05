// vartomel-world check on the texts a player meets: a table of small worlds,
// each firing exactly its own warning, and the same worlds marked as meant
// or mended firing none. The texts check calls never shown are held to the
// real commands: the solver, which plays every line of the world with the
// game itself, never shows them either.

#include <gtest/gtest.h>

#include <algorithm>

#include "compile/world_compiler.hpp"
#include "solver/solver.hpp"
#include "source/source_reader.hpp"
#include "tests/support/source_folder.hpp"
#include "view/message_panel.hpp"

namespace vartomel {
namespace {

struct Case {
    const char* name;
    std::string worldYaml;
    std::string expected;  // the warning, after "warning: "
    // The text the solver must never show (its label), for a text check calls unshown.
    std::string unshown = {};
    std::string logo = {};
    std::string file = "world.yaml";
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"a special use of an item usable nowhere",
         "locations:\n  a: {description: Les., exits: {south: out}, items: [stone]}\n"
         "items:\n  stone: {name: Kámen, special_use: Hodil jsi., staged_use: [\"Nic.\"]}\n",
         "item stone: the special_use text is never shown: it shows when the item is used where "
         "it is usable, and no location lists it as usable (add it to usable)",
         "item stone: special use text"},
        {"staged examine texts no rule reaches",
         "locations:\n  a: {description: Klášter., exits: {south: out}, items: [book]}\n"
         "items:\n  book: {name: Kronika, takeable: false, examine: Kronika.,\n"
         "         staged_examine: [\"První strana.\", \"Druhá strana.\"]}\n",
         "item book: the staged_examine texts are never shown: they show when examining kills "
         "(kills: [examine]), when a location's first examine trigger names the item, or when an "
         "examine reveal of it reveals, and none of these is so",
         "item book: staged examine text 1"},
        {"a staged examine text beyond what the reveals show",
         "locations:\n  a: {description: Mýtina., exits: {south: out}, items: [stump],\n"
         "     examine_reveals: [{item: stump, reveals: key, countdown: 1}]}\n"
         "items:\n  stump: {name: Pařez, takeable: false, examine: Pařez.,\n"
         "          staged_examine: [\"Dutina.\", \"Nic víc.\"]}\n"
         "  key: {name: Klíč, examine: Klíč.}\n",
         "item stump: staged_examine text 2 is never shown: only 1 examine reveal shows the "
         "item's staged texts, one text each",
         "item stump: staged examine text 2"},
        {"an examine text examining never reaches",
         "locations:\n  a: {description: Studna., exits: {south: out}, items: [well]}\n"
         "items:\n  well: {name: Studna, takeable: false, examine: Hluboká studna.,\n"
         "         staged_examine: [\"Nakláníš se.\", \"Padáš.\"], kills: [examine],\n"
         "         death: {examine: Spadl jsi.}}\n",
         "item well: the examine text is never shown: examining the item shows its staged texts "
         "until it kills",
         "item well: examine text"},
        {"a reveal without a text",
         "locations:\n  a: {description: Mýtina., exits: {south: out}, items: [stump],\n"
         "     examine_reveals: [{item: stump, reveals: key, countdown: 1}]}\n"
         "items:\n  stump: {name: Pařez, takeable: false, examine: Pařez.}\n"
         "  key: {name: Klíč, examine: Klíč.}\n",
         "item stump: the examine reveal in location a shows an empty message: it shows the "
         "item's staged_examine text, and the item has none"},
        {"a reveal counting down on an item without an examine text",
         "locations:\n  a: {description: Mýtina., exits: {south: out}, items: [stump],\n"
         "     examine_reveals: [{item: stump, reveals: key, countdown: 2}]}\n"
         "items:\n  stump: {name: Pařez, takeable: false, staged_examine: [\"Dutina.\"]}\n"
         "  key: {name: Klíč, examine: Klíč.}\n",
         "item stump: examining it shows an empty message: it has no examine text (an examine "
         "reveal shows the staged text only at the last examination of its countdown"},
        {"a use where the item is not usable, without a staged use text",
         "locations:\n  a: {description: Kaple., exits: {north: b, south: out}, items: [key],\n"
         "     usable: [key]}\n  b: {description: Les., exits: {south: a}}\n"
         "items:\n  key: {name: Klíč, special_use: Odemkl jsi.}\n",
         "item key: using it where it is not usable (in location b) shows an empty message: it "
         "has no staged_use text"},
        {"a use where the item is usable, without a special use text",
         "locations:\n  a: {description: Kaple., exits: {north: b, south: out}, items: [key],\n"
         "     usable: [key]}\n  b: {description: Les., exits: {south: a}}\n"
         "items:\n  key: {name: Klíč, staged_use: [\"Nic.\"]}\n",
         "item key: using it in location a, where it is usable, shows an empty message: it has "
         "no special_use text"},
        {"a use death without staged use texts",
         "locations:\n  a: {description: Les., exits: {south: out}, items: [berry]}\n"
         "items:\n  berry: {name: Bobule, kills: [use], death: {use: Otrava.}}\n",
         "item berry: kills: [use] never kills: the hero dies at the last staged_use text, and "
         "the item has none"},
        {"a death text of a death that never comes",
         "locations:\n  a: {description: Les., exits: {south: out}, items: [berry]}\n"
         "items:\n  berry: {name: Bobule, death: {take: Otrava.}}\n",
         "item berry: the take death text is never shown: kills does not list take"},
        {"a death at the first take",
         "locations:\n  a: {description: Půda., exits: {south: out}, items: [nest]}\n"
         "items:\n  nest: {name: Hnízdo, take: Sáhl jsi., kills: [take], death: {take: Sršni.}}\n",
         "item nest: taking it kills at the first try, with no warning before the death; mark the "
         "item sudden: true if it is meant"},
        {"a danger at the first entry",
         "locations:\n  a: {description: Les., exits: {north: b, south: out}, items: [lamp]}\n"
         "  b: {description: Jeskyně., exits: {south: a}, dangers: [{needs: lamp, death: Tma.}]}\n"
         "items:\n  lamp: {name: Lampa}\n",
         "location b: danger 1: entering without item lamp kills at the first try, with no "
         "warning before the death; mark the danger sudden: true if it is meant"},
        {"a template's creature that does not come with it",
         "locations:\n  a: {description: Kaple s mnichem., exits: {south: out}, items: [bell],\n"
         "     usable: [bell], use_triggers: [{item: bell, target: a, template: t}]}\n"
         "  t: {template: true, description: Mnich se modlí., exits: {south: out},\n"
         "     creatures: [monk]}\n"
         "items:\n  bell: {name: Zvon, takeable: false, special_use: Zazvonil jsi.}\n"
         "creatures:\n  monk: {name: Mnich, location: a, text: Mnich.}\n",
         "location t: the creature \"Mnich\" does not come with this template: a template brings "
         "only the creatures that lie in it, and it lies in location a; give it the template as "
         "its location"},
        {"a creature its place does not list",
         "locations:\n  a: {description: Les se sovou., exits: {south: out}, creatures: []}\n"
         "creatures:\n  owl: {name: Sova, location: a, text: Sova.}\n",
         "creature owl: lies in location a, which does not list it among its creatures: the "
         "player can never examine it"},
        {"a text line wider than the message panel",
         "locations:\n  a: {description: Les., exits: {south: out}, items: [rope]}\n"
         "items:\n  rope: {name: Lano, take: " +
             std::string(85, 'x') + "}\n",
         "item rope: line 1 of the take text is 85 characters long: the message panel shows its "
         "first 80 and cuts the rest; break the line"},
        {"a description wrapped inside a word",
         "locations:\n  a: {description: " + std::string(75, 'x') +
             " pěšina vede dál., exits: {south: out}}\n",
         "location a: line 1 of the description is 92 characters long: the game wraps it at 80 "
         "characters, inside the word \"pěšina\"; break the line between words"},
        {"an empty line of the logo",
         "locations:\n  a: {description: Les., exits: {south: out}}\n",
         "line 3 of the logo is empty, and the logo screen shows no row for an empty line after "
         "another line (1 such line in all); write a space on it to keep the row",
         {},
         " LOGO\n \n\nVARTOMEL\n",
         "logo.txt"},
    };
    return cases;
}

TEST(TextCheck, EachWorldFiresExactlyItsWarning) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const testing::SourceFolder folder(c.worldYaml, {}, c.logo);
        const testing::ToolResult result = testing::RunTool({"check", folder.Source().string()});
        EXPECT_EQ(result.code, 0) << result.out;
        EXPECT_NE(result.out.find("check: 0 errors, 1 warning\n"), std::string::npos) << result.out;
        EXPECT_NE(result.out.find((folder.Source() / c.file).string() + ":"), std::string::npos)
            << result.out;
        EXPECT_NE(result.out.find(": warning: " + c.expected), std::string::npos) << result.out;
    }
}

// What check calls never shown, the game never shows in any line of play.
TEST(TextCheck, TheSolverNeverShowsWhatCheckCallsUnshown) {
    for (const Case& c : Cases()) {
        if (c.unshown.empty()) continue;
        SCOPED_TRACE(c.name);
        MessageLog log;
        const CompiledWorld compiled =
            CompileWorld(ReadWorldYaml(SourceFile("world.yaml", c.worldYaml), log), log);
        ASSERT_FALSE(log.HasErrors()) << log.Report();
        const SolveResult result = Solve(
            compiled.files,
            {compiled.locationIds, compiled.itemIds, compiled.creatureIds, compiled.templates}, {});
        ASSERT_TRUE(result.complete);
        EXPECT_NE(std::ranges::find(result.unreachable.texts, c.unshown),
                  result.unreachable.texts.end());
    }
}

// A death meant to come at the first try, marked so, is no warning.
TEST(TextCheck, ASuddenDeathMarkedAsMeantIsNoWarning) {
    for (const std::string yaml :
         {"locations:\n  a: {description: Půda., exits: {south: out}, items: [nest]}\n"
          "items:\n  nest: {name: Hnízdo, take: Sáhl jsi., kills: [take], sudden: true,\n"
          "         death: {take: Sršni.}}\n",
          "locations:\n  a: {description: Les., exits: {north: b, south: out}, items: [lamp]}\n"
          "  b: {description: Jeskyně., exits: {south: a},\n"
          "     dangers: [{needs: lamp, death: Tma., sudden: true}]}\n"
          "items:\n  lamp: {name: Lampa}\n"}) {
        const testing::SourceFolder folder(yaml);
        const testing::ToolResult result =
            testing::RunTool({"check", folder.Source().string(), "--strict"});
        EXPECT_EQ(result.code, 0) << result.out;
    }
}

// The checker's width of a text's line is the message panel's.
static_assert(MessagePanel::kLineWidth == 80);

}  // namespace
}  // namespace vartomel

/*
 * Checks how a typed object name is turned into an item number. Resolve lays the given things out
 * in a fresh game, carried or lying in the location, sets the flag of one action, runs
 * ResolveObject and returns the number found. A thing's number is its place in the list counted
 * from 1, and 0 means nothing was found. One table covers the search order with the exact and
 * prefix rules, another the loose rules tried after them, and NameMatches is also tested directly.
 */
#include "commands/object_names.hpp"

#include <gtest/gtest.h>

#include "platform/cp852.hpp"
#include "screen/toolkit.hpp"
#include "tests/support/game_harness.hpp"

namespace vartomel {
namespace {

enum Where { kCarried, kHere };
// Whether a thing is takeable matters for using: one lying in the location is a candidate only if
// it is fixed, that is, not takeable.
struct Thing {
    std::string name;
    Where where;
    bool takeable = true;
};
enum Action { kTake, kExamine, kUse, kDrop };

// Resolves `typed` (already upper-cased as the dispatcher does) among things.
int Resolve(const std::vector<Thing>& things, Action action, std::string typed) {
    testing::GameHarness h;
    World& world = h.game->world;
    // Separate counters fill both lists from their first slot without gaps, in the order given, so
    // a case's order within a list is the order of the search.
    std::size_t carried = 0, here = 0;
    for (std::size_t i = 0; i < things.size(); ++i) {
        // Item numbers start at 1 and the name table at 0, so item 2 has its name at index 1.
        const int item = static_cast<int>(i) + 1;
        world.items.names[i].Set(things[i].name);
        world.items.takeable[i] = things[i].takeable ? 1 : 0;
        if (things[i].where == kCarried)
            world.hero.carried[carried++] = static_cast<std::int16_t>(item);
        else
            world.CurrentLocation.items[here++] = static_cast<std::int16_t>(item);
    }
    Game& game = *h.game;
    // Exactly one of the four flags ends up set, and it selects which lists are searched and in
    // what order.
    game.command.TakeFlag = action == kTake;
    game.command.ExamineFlag = action == kExamine;
    game.command.UseFlag = action == kUse;
    game.command.DropFlag = action == kDrop;
    game.command.ObjectName = typed;
    // A leftover value from an earlier command: a result of 0 then shows that ResolveObject
    // cleared it and did not merely leave it alone.
    game.command.ResolvedItem = 99;
    ResolveObject(game);
    return game.command.ResolvedItem;
}

TEST(ResolveObject, SearchOrderAndMatchingRules) {
    // Raising its ASCII letters gives "KLíč", which the exact rule accepts; "KLÍČ" differs in two
    // letters and is left to the loose rules.
    const std::string klic = Utf8ToCp852("Klíč");
    // LAMP begins both Lampa and this name, so the case that uses the two turns on the carried
    // list being searched before the fixed objects.
    const std::string lampar = Utf8ToCp852("Lampář");
    struct Case {
        const char* name;
        std::vector<Thing> things;
        Action action;
        std::string typed;
        // The item number expected, the place in things counted from 1, or 0 for none.
        int found;
    } cases[] = {
        {"empty name finds nothing", {{"Lano", kHere}}, kTake, "", 0},
        {"two letters never prefix", {{"Lampa", kHere}}, kTake, "LA", 0},
        {"prefix of three", {{"Lampa", kHere}}, kTake, "LAM", 1},
        {"exact", {{"Lampa", kHere}}, kTake, "LAMPA", 1},
        {"first prefix match wins", {{"Lano", kHere}, {"Lampa", kHere}}, kTake, "LAN", 1},
        {"exact beats an earlier prefix", {{"Lanovka", kHere}, {"Lano", kHere}}, kTake, "LANO", 2},
        {"lower-case Czech letters stay", {{klic, kHere}}, kTake, Utf8ToCp852("KLíč"), 1},
        // The exact rules take neither of these two (see NameMatches below);
        // the loose ones, tried after them, do.
        {"capital Czech letters, loosely", {{klic, kHere}}, kTake, Utf8ToCp852("KLÍČ"), 1},
        {"prefix from the first character", {{Utf8ToCp852("Starý klíč"), kHere}}, kTake, "STAR", 1},
        {"the second word of a name, loosely",
         {{Utf8ToCp852("Starý klíč"), kHere}},
         kTake,
         Utf8ToCp852("KLíč"),
         1},
        {"take never looks at the carried", {{"Lano", kCarried}}, kTake, "LANO", 0},
        {"examine prefers the location",
         {{"Lano", kCarried}, {"Lano", kHere}},
         kExamine,
         "LANO",
         2},
        {"examine falls back to the carried", {{"Lano", kCarried}}, kExamine, "LANO", 1},
        {"use: a carried prefix beats a fixed exact",
         {{"Lampa", kCarried}, {lampar, kHere, false}},
         kUse,
         "LAMP",
         1},
        {"use: a fixed object where it lies", {{"Dvere", kHere, false}}, kUse, "DVERE", 1},
        {"use: a takeable item where it lies is no candidate",
         {{"Lano", kHere, true}},
         kUse,
         "LANO",
         0},
        {"drop only the carried", {{"Lano", kHere}}, kDrop, "LANO", 0},
        {"drop by prefix", {{"Lano", kCarried}}, kDrop, "LAN", 1},
        {"a name of 30 characters in full",
         {{std::string(30, 'A'), kHere}},
         kTake,
         std::string(30, 'A'),
         1},
    };
    for (const Case& c : cases) EXPECT_EQ(Resolve(c.things, c.action, c.typed), c.found) << c.name;
}

// The names all begin with VEC, but only the last slot holds VEC99, so the search has to run
// through the full list to reach it.
TEST(ResolveObject, NinetyNineLocationItemsAreAllCandidates) {
    std::vector<Thing> things;
    for (int i = 1; i <= 99; ++i) things.push_back({"Vec" + std::to_string(i), kHere});
    EXPECT_EQ(Resolve(things, kTake, "VEC99"), 99);
}

// The item lies in the location and its name fits, so the 0 comes from no action being chosen, not
// from a failed match.
TEST(ResolveObject, NoFlagLeavesNothingResolved) {
    testing::GameHarness h;
    h.game->world.items.names[0].Set("Lano");
    h.game->world.CurrentLocation.items[0] = 1;
    h.game->command.ObjectName = "LANO";
    ResolveObject(*h.game);
    EXPECT_EQ(h.game->command.ResolvedItem, 0);
}

TEST(NameMatches, UpperCasesTheNameOnly) {
    EXPECT_TRUE(NameMatches("lano", "LANO", MatchPass::kExact));
    // The typed side is compared as it comes; a caller that does not raise its letters first finds
    // nothing.
    EXPECT_FALSE(NameMatches("LANO", "lano", MatchPass::kExact));
    // The typed word must be the shorter side: LANO begins LANOVKA, but not the other way round.
    EXPECT_FALSE(NameMatches("Lano", "LANOVKA", MatchPass::kPrefix));
    // An empty word would otherwise count as the beginning of any name.
    EXPECT_FALSE(NameMatches("Lano", "", MatchPass::kPrefix));
    // Only ASCII letters change case, and a prefix starts at the name's start.
    for (const MatchPass pass : {MatchPass::kExact, MatchPass::kPrefix}) {
        // The name becomes "KLíč", whose small í and č are other CP852 characters than the
        // capitals typed.
        EXPECT_FALSE(NameMatches(Utf8ToCp852("Klíč"), Utf8ToCp852("KLÍČ"), pass));
        // "KLíč" does occur in the raised name, but after "STARý ", not at its start.
        EXPECT_FALSE(NameMatches(Utf8ToCp852("Starý klíč"), Utf8ToCp852("KLíč"), pass));
    }
}

// The object name as the dispatcher leaves it: ASCII letters upper-cased.
std::string Typed(std::string_view utf8) {
    // The letters outside ASCII keep their case, so "svíčku" becomes "SVíčKU".
    return UpperCaseAscii(Utf8ToCp852(utf8));
}

TEST(ResolveObject, LooseRulesWhenTheExactOnesFindNothing) {
    // Converts the names without raising them, because the matching does that to the name itself.
    const auto cp = [](std::string_view utf8) { return Utf8ToCp852(utf8); };
    // Endings are compared after a shared beginning: Svíčka and svíčku share five letters and
    // differ in one, which fits, while svíčkový adds three after them and does not. Lano and
    // lampou share just LA, too little. Kamna and kamen share KAM with two letters left on each
    // side, so Kamna would fit by ending, yet Kámen wins as a whole word without diacritics. In
    // the Muchomůrka case substr(4) drops "PRO ", which leaves the name in capitals, Ů included.
    struct Case {
        const char* name;
        std::vector<Thing> things;
        Action action;
        std::string typed;
        // Numbered as in the first table: 2 means the second thing listed, wherever it is kept.
        int found;
    } cases[] = {
        {"a case ending", {{cp("Svíčka"), kHere}}, kTake, Typed("svíčku"), 1},
        {"a case ending of a short word", {{cp("Lípa"), kHere}}, kExamine, Typed("lípu"), 1},
        {"a two-letter ending", {{cp("Pařez"), kHere}}, kExamine, Typed("pařezem"), 1},
        {"an ending of three letters is no ending",
         {{cp("Svíčka"), kHere}},
         kTake,
         Typed("svíčkový"),
         0},
        {"two shared letters are too few", {{"Lano", kHere}}, kTake, Typed("lampou"), 0},
        {"another word of the name", {{cp("Mlýnský kámen"), kHere}}, kExamine, Typed("kámen"), 1},
        {"the start of another word", {{cp("Mlýnský kámen"), kHere}}, kExamine, Typed("kám"), 1},
        {"two letters never begin a word", {{cp("Mlýnský kámen"), kHere}}, kExamine, "KA", 0},
        {"without diacritics", {{cp("Pařez"), kHere}}, kExamine, Typed("parez"), 1},
        {"capital Czech letters",
         {{cp("Muchomůrka"), kHere}},
         kExamine,
         Typed("PRO MUCHOMŮRKA").substr(4),
         1},
        {"capital Czech letters again", {{cp("Pařez"), kHere}}, kExamine, Typed("PAŘEZ"), 1},
        {"an empty name still finds nothing", {{cp("Pařez"), kHere}}, kExamine, "", 0},
        {"use keeps its candidates: no takeable item where it lies",
         {{cp("Svíčka"), kHere, true}},
         kUse,
         Typed("svíčku"),
         0},
        {"use of a fixed object where it lies",
         {{cp("Pařez"), kHere, false}},
         kUse,
         Typed("parez"),
         1},
        {"drop looks loosely at the carried only",
         {{cp("Svíčka"), kHere}, {cp("Svíčka"), kCarried}},
         kDrop,
         Typed("svíčku"),
         2},
        // The loose passes in the same order of places as the exact ones:
        // for examining, the location before the carried.
        {"the location first, loosely too",
         {{cp("Kámen"), kCarried}, {cp("Mlýnský kámen"), kHere}},
         kExamine,
         Typed("kamen"),
         2},
        // Within a list the loose passes go one after another, as the exact
        // ones do: a whole word anywhere beats an ending earlier.
        {"a word beats an earlier ending",
         {{"Kamna", kHere}, {cp("Kámen"), kHere}},
         kExamine,
         Typed("kamen"),
         2},
        // What the exact rules find stands, even where the loose rules would
        // find something earlier.
        {"an exact prefix beats a loose word earlier in the list",
         {{cp("Lípa"), kHere}, {"Lipan", kHere}},
         kExamine,
         "LIPA",
         2},
        {"an exact match in the second list beats a loose one in the first",
         {{cp("Pařez"), kHere}, {"Parez", kCarried}},
         kExamine,
         "PAREZ",
         2},
    };
    // The case's name is printed on a mismatch, and the loop goes on to the remaining cases.
    for (const Case& c : cases) EXPECT_EQ(Resolve(c.things, c.action, c.typed), c.found) << c.name;
}

}  // namespace
}  // namespace vartomel

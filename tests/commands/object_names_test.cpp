#include "commands/object_names.hpp"

#include <gtest/gtest.h>

#include "platform/cp852.hpp"
#include "tests/support/game_harness.hpp"

namespace vartomel {
namespace {

enum Where { kCarried, kHere };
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
    std::size_t carried = 0, here = 0;
    for (std::size_t i = 0; i < things.size(); ++i) {
        const int item = static_cast<int>(i) + 1;
        world.items.names[i].Set(things[i].name);
        world.items.takeable[i] = things[i].takeable ? 1 : 0;
        if (things[i].where == kCarried)
            world.hero.carried[carried++] = static_cast<std::int16_t>(item);
        else
            world.CurrentLocation.items[here++] = static_cast<std::int16_t>(item);
    }
    Game& game = *h.game;
    game.TakeFlag = action == kTake;
    game.ExamineFlag = action == kExamine;
    game.UseFlag = action == kUse;
    game.DropFlag = action == kDrop;
    game.ObjectName = typed;
    game.ResolvedItem = 99;
    ResolveObject(game);
    return game.ResolvedItem;
}

TEST(ResolveObject, SearchOrderAndMatchingRules) {
    const std::string klic = Utf8ToCp852("Klíč");
    const std::string lampar = Utf8ToCp852("Lampář");
    struct Case {
        const char* name;
        std::vector<Thing> things;
        Action action;
        std::string typed;
        int found;
    } cases[] = {
        {"empty name finds nothing", {{"Lano", kHere}}, kTake, "", 0},
        {"two letters never prefix", {{"Lampa", kHere}}, kTake, "LA", 0},
        {"prefix of three", {{"Lampa", kHere}}, kTake, "LAM", 1},
        {"exact", {{"Lampa", kHere}}, kTake, "LAMPA", 1},
        {"first prefix match wins", {{"Lano", kHere}, {"Lampa", kHere}}, kTake, "LAN", 1},
        {"exact beats an earlier prefix", {{"Lanovka", kHere}, {"Lano", kHere}}, kTake, "LANO", 2},
        {"lower-case Czech letters stay", {{klic, kHere}}, kTake, Utf8ToCp852("KLíč"), 1},
        {"capital Czech letters do not match", {{klic, kHere}}, kTake, Utf8ToCp852("KLÍČ"), 0},
        {"prefix from the first character", {{Utf8ToCp852("Starý klíč"), kHere}}, kTake, "STAR", 1},
        {"no match inside the name",
         {{Utf8ToCp852("Starý klíč"), kHere}},
         kTake,
         Utf8ToCp852("KLíč"),
         0},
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

TEST(ResolveObject, NinetyNineLocationItemsAreAllCandidates) {
    std::vector<Thing> things;
    for (int i = 1; i <= 99; ++i) things.push_back({"Vec" + std::to_string(i), kHere});
    EXPECT_EQ(Resolve(things, kTake, "VEC99"), 99);
}

TEST(ResolveObject, NoFlagLeavesNothingResolved) {
    testing::GameHarness h;
    h.game->world.items.names[0].Set("Lano");
    h.game->world.CurrentLocation.items[0] = 1;
    h.game->ObjectName = "LANO";
    ResolveObject(*h.game);
    EXPECT_EQ(h.game->ResolvedItem, 0);
}

TEST(NameMatches, UpperCasesTheNameOnly) {
    EXPECT_TRUE(NameMatches("lano", "LANO", MatchPass::kExact));
    EXPECT_FALSE(NameMatches("LANO", "lano", MatchPass::kExact));
    EXPECT_FALSE(NameMatches("Lano", "LANOVKA", MatchPass::kPrefix));
    EXPECT_FALSE(NameMatches("Lano", "", MatchPass::kPrefix));
}

}  // namespace
}  // namespace vartomel

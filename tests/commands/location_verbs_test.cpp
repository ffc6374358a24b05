/*
 * Gives the current location a few verbs, passes one typed word to TryLocationVerb and checks
 * which item it resolves to. UsedItem builds a new game for each case, so nothing carries over
 * between them. Items and their texts are staged before Prepare, while the location's verbs are
 * written into the prepared world afterwards. The table runs from the exact and prefix rules to
 * the loose ones, which have a say only when the former find no name.
 */
#include "commands/location_verbs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp852.hpp"
#include "screen/toolkit.hpp"
#include "tests/support/world_game.hpp"

namespace vartomel {
namespace {

// An item of 0 stands for a verb bound to no item.
struct Verb {
    std::string name;
    ItemNumber item;
};

// Offers `typed` (already upper-cased as the dispatcher does) to a location
// with these verbs; the item the verb used, 0 when none. Items 1..3 exist.
int UsedItem(const std::vector<Verb>& verbs, const std::string& typed) {
    testing::WorldGame w;
    for (ItemNumber item = 1; item <= 3; ++item) {
        w.files.Item(item, "Vec");
        // Gives record 4, 9 and 14 for items 1, 2 and 3: the last in each group of five, counted
        // from 0.
        SetTextRecord(w.files.stagedUseTexts, 5 * static_cast<std::size_t>(item) - 1, "");
    }
    Game& game = w.Prepare();
    LocationRecord& here = game.world.CurrentLocation;
    for (std::size_t k = 0; k < verbs.size(); ++k) {
        here.localVerbs[k].Set(verbs[k].name);
        here.localVerbItems[k] = verbs[k].item;
    }
    game.command.Verb = typed;
    TryLocationVerb(game);
    // Checked in every case: the use flag must be set exactly when an item was found.
    EXPECT_EQ(game.command.UseFlag, game.command.ResolvedItem != 0) << typed;
    return game.command.ResolvedItem;
}

TEST(TryLocationVerb, ExactRulesThenLooseOnes) {
    // Only ASCII letters are raised, so "zpívej" becomes "ZPíVEJ" with a small í. It therefore
    // differs from the stored ZPÍVEJ and needs the loose rules.
    const auto typed = [](std::string_view utf8) { return UpperCaseAscii(Utf8ToCp852(utf8)); };
    const std::string zpivej = Utf8ToCp852("ZPÍVEJ");
    struct Case {
        const char* name;
        std::vector<Verb> verbs;
        std::string typed;
        int used;
    } cases[] = {
        // The exact rules, as they always were.
        {"exact", {{"PLAVAT", 1}}, "PLAVAT", 1},
        {"prefix", {{"PLAVAT", 1}}, "PLA", 1},
        {"an exact name bound to no item lets the prefix pass go on",
         {{"PLAVAT", 1}, {"PLA", 0}},
         "PLA",
         1},
        {"a prefix stopping at a verb bound to no item uses nothing",
         {{"PLA", 0}, {"PLAVAT", 1}},
         "PLA",
         0},
        {"an unknown verb", {{"PLAVAT", 1}}, "SKAKAT", 0},
        // The loose ones, only where the exact ones find no name.
        {"a capital Czech letter typed in lower case", {{zpivej, 2}}, typed("zpívej"), 2},
        {"without diacritics", {{zpivej, 2}}, typed("zpivej"), 2},
        {"another ending", {{"PLAVAT", 1}}, typed("plavu"), 1},
        {"a name found exactly, though bound to no item, is not looked for loosely",
         {{"ZPIVEJ", 0}, {zpivej, 2}},
         "ZPIVEJ",
         0},
        {"the exact rules win over an earlier loose fit",
         {{zpivej, 2}, {"ZPIVEJTE", 3}},
         "ZPIVEJ",
         3},
        {"the first loose fit decides, whatever its item",
         {{Utf8ToCp852("SKOČ"), 0}, {Utf8ToCp852("SKOČIT"), 1}},
         typed("skoc"),
         0},
    };
    for (const Case& c : cases) EXPECT_EQ(UsedItem(c.verbs, c.typed), c.used) << c.name;
}

}  // namespace
}  // namespace vartomel

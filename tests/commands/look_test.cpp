#include "commands/look.hpp"

#include <gtest/gtest.h>

#include "authoring/world_files.hpp"
#include "screen/main_screen.hpp"
#include "tests/support/game_harness.hpp"

namespace vartomel {
namespace {

TEST(DrawExitsPanel, RedLettersForExitsGreyOnGreyForNone) {
    testing::GameHarness h;
    DrawMainScreen(h.Screen());
    LocationRecord& here = h.game->world.CurrentLocation;
    here.exits[0] = 2;
    here.exits[2] = -1;  // the way out of the world shows like any exit
    h.Screen().MoveCursor(3, 43);
    DrawExitsPanel(*h.game);
    struct Letter {
        int column;
        char letter;
        std::uint8_t attribute;
    } letters[] = {{4, 'S', 0x74}, {7, 'J', 0x77}, {10, 'V', 0x74}, {13, 'Z', 0x77}};
    for (const Letter& l : letters) {
        EXPECT_EQ(h.Screen().Cell(l.column, 2).character, l.letter);
        EXPECT_EQ(h.Screen().Cell(l.column, 2).attribute, l.attribute);
    }
    EXPECT_EQ(h.Screen().CursorColumn(), 3);
    EXPECT_EQ(h.Screen().CursorRow(), 43);
}

TEST(LookAround, ShowsTheDescriptionEachTime) {
    testing::GameHarness h;
    DrawMainScreen(h.Screen());
    SetText(h.game->world.CurrentLocation.description, kDescriptionSize,
            std::string(80, 'x') + "\rdal");
    LookAround(*h.game);
    LookAround(*h.game);
    EXPECT_EQ(h.Text(1, 33, 80), std::string(80, 'x'));
    EXPECT_EQ(h.Text(1, 34, 80), std::string(80, ' '));  // the CR after 80 characters
    EXPECT_EQ(h.Text(1, 35, 3), "dal");
    EXPECT_EQ(h.Text(1, 36, 80), std::string(80, '-'));
    EXPECT_EQ(h.Text(1, 38, 80), std::string(80, 'x'));
    EXPECT_EQ(h.Text(1, 40, 3), "dal");

    SetText(h.game->world.CurrentLocation.description, kDescriptionSize, "");
    LookAround(*h.game);  // an empty description: only the separator and the empty line
    EXPECT_EQ(h.Text(1, 38, 3), "dal");
    EXPECT_EQ(h.Text(1, 41, 80), std::string(80, '-'));
}

}  // namespace
}  // namespace vartomel

#include "view/world_panels.hpp"

#include <gtest/gtest.h>

#include "screen/main_screen.hpp"
#include "tests/support/game_harness.hpp"

namespace vartomel {
namespace {

TEST(DrawExitsPanel, RedLettersForExitsGreyOnGreyForNone) {
    testing::GameHarness h;
    DrawMainScreen(h.Screen(), h.game->display.texts);
    LocationRecord& here = h.game->world.CurrentLocation;
    here.exits[0] = 2;
    here.exits[2] = -1;  // the way out of the world shows like any exit
    h.Screen().MoveCursor(3, 43);
    DrawExitsPanel(h.game->world, h.Screen());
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

}  // namespace
}  // namespace vartomel

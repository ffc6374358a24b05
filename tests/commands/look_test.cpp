#include "commands/look.hpp"

#include <gtest/gtest.h>

#include "compile/world_files.hpp"
#include "screen/main_screen.hpp"
#include "tests/support/game_harness.hpp"

namespace vartomel {
namespace {

TEST(LookAround, ShowsTheDescriptionEachTime) {
    testing::GameHarness h;
    DrawMainScreen(h.Screen(), h.game->display.texts);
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

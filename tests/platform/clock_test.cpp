/*
 * Checks that a game clock runs on with its source at an offset, and that times wrap at midnight.
 */
#include "platform/clock.hpp"

#include <gtest/gtest.h>

namespace vartomel {
namespace {

TEST(GameClock, SettingMovesOnlyTheGameClock) {
    FakeTimeSource system({10, 50, 17, 42});
    GameClock clock(system);
    EXPECT_EQ(clock.Now(), (TimeOfDay{10, 50, 17, 42}));
    clock.Set({10, 50, 0, 0});
    EXPECT_EQ(clock.Now(), (TimeOfDay{10, 50, 0, 0}));
    EXPECT_EQ(system.Now(), (TimeOfDay{10, 50, 17, 42}));
    // 3005 hundredths are 30 seconds and 5 hundredths.
    system.Advance(30 * 100 + 5);
    EXPECT_EQ(clock.Now(), (TimeOfDay{10, 50, 30, 5}));
}

TEST(GameClock, OffsetWrapsAroundMidnight) {
    FakeTimeSource system({0, 0, 10, 0});
    GameClock clock(system);
    // The game clock is now 70 seconds behind its source, so advancing 70 seconds takes it past
    // midnight to 0:00:10.
    clock.Set({23, 59, 0, 0});
    system.Advance(70 * 100);
    EXPECT_EQ(clock.Now(), (TimeOfDay{0, 0, 10, 0}));
}

TEST(TimeOfDay, HundredthsWrapIntoOneDay) {
    EXPECT_EQ(FromHundredths(-100), (TimeOfDay{23, 59, 59, 0}));
    EXPECT_EQ(FromHundredths(kHundredthsPerDay + 1), (TimeOfDay{0, 0, 0, 1}));
    EXPECT_EQ(ToHundredths({1, 2, 3, 4}), ((1 * 60 + 2) * 60 + 3) * 100 + 4);
}

}  // namespace
}  // namespace vartomel

/*
 * Checks the key wait that also keeps the game clock on screen. ReadKeyWithClock returns a
 * character, or 0 with the scan code left in display.keys, and draws the elapsed time while it
 * polls. The scripted console and the clock share one fake time source, so a queued wait moves the
 * time that the clock shows.
 */
#include "screen/keyboard.hpp"

#include <gtest/gtest.h>

#include "platform/scripted_console.hpp"

namespace vartomel {
namespace {

struct KeyboardFixture : ::testing::Test {
    FakeTimeSource time{TimeOfDay{10, 50, 0, 0}};
    GameClock clock{time};
    ScriptedConsole console{time};
    Display display{console, clock};

    std::string ClockText() { return display.screen.Text(71, 2, 8); }
    void StartClock(std::uint16_t hour, std::uint16_t minute) {
        display.clockState = ClockState{true, {hour, minute}, 300};
    }
};

// From 10:50 to 11:05:30 the minutes borrow an hour and give 0:15:30. From 23:58 to 00:01 the
// count wraps past midnight and gives 3 minutes. Hundredths are dropped, so 99 of them still show
// as zero.
TEST(ElapsedGameTime, BorrowsAndWrapsAtMidnight) {
    struct Case {
        std::uint16_t hour, minute;
        TimeOfDay now, shown;
    } cases[] = {
        {10, 50, {11, 5, 30, 0}, {0, 15, 30, 0}},
        {23, 58, {0, 1, 0, 0}, {0, 3, 0, 0}},
        {12, 0, {12, 0, 0, 99}, {0, 0, 0, 0}},
        {0, 0, {23, 59, 59, 50}, {23, 59, 59, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ElapsedGameTime(c.hour, c.minute, c.now), c.shown) << c.hour << ":" << c.minute;
}

TEST_F(KeyboardFixture, CharactersAndExtendedKeys) {
    console.Type("a").Extended(0x50).Key(0xA0);
    EXPECT_EQ(ReadKeyWithClock(display), 'a');
    EXPECT_EQ(display.keys.ExtendedKeyCode, 0);
    EXPECT_EQ(ReadKeyWithClock(display), 0);
    // An ordinary key must set the code back to 0, as the third read checks, or the caller would
    // take it for the extended key before it.
    EXPECT_EQ(display.keys.ExtendedKeyCode, 0x50);
    EXPECT_EQ(ReadKeyWithClock(display), 0xA0);
    EXPECT_EQ(display.keys.ExtendedKeyCode, 0);
}

TEST_F(KeyboardFixture, ClockShowsElapsedTimeInItsCellsOnly) {
    // The cell's colour differs from the text attribute set below, so the test can tell that the
    // clock keeps the colours already on screen.
    display.screen.PutCell(71, 2, ' ', 0x70);
    display.screen.MoveCursor(3, 43);
    display.screen.SetTextAttribute(0x75);
    StartClock(10, 50);
    time.Set({11, 5, 30, 0});
    console.Type("x");
    ReadKeyWithClock(display);  // a key waiting at the first poll still draws the clock
    EXPECT_EQ(ClockText(), "00:15:30");
    EXPECT_EQ(display.screen.Cell(71, 2).attribute, 0x70);
    EXPECT_EQ(display.screen.CursorColumn(), 3);
    EXPECT_EQ(display.screen.TextAttribute(), 0x75);
}

TEST_F(KeyboardFixture, ClockTicksWhileWaiting) {
    StartClock(10, 50);
    // The start equals the fake time, so 250 hundredths of waiting come to 2.5 seconds and show as
    // 00:00:02.
    console.Wait(250).Type("x");
    int presentsBefore = console.PresentCount();
    ReadKeyWithClock(display);
    EXPECT_EQ(ClockText(), "00:00:02");
    EXPECT_GE(console.PresentCount() - presentsBefore, 3);  // shown at every wait
}

// The clock state is left as constructed, so the cells must stay blank however long the wait is.
TEST_F(KeyboardFixture, NoClockBeforeTheFirstGame) {
    console.Wait(500).Type("x");
    ReadKeyWithClock(display);
    EXPECT_EQ(ClockText(), std::string(8, ' '));
}

TEST_F(KeyboardFixture, RunningOutOfKeysAsksToLeave) {
    EXPECT_THROW(ReadKeyWithClock(display), QuitRequested);
    // An explicit quit must end the wait in the same way as an empty script.
    console.Quit();
    EXPECT_THROW(ReadKeyWithClock(display), QuitRequested);
}

}  // namespace
}  // namespace vartomel

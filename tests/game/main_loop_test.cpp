#include "game/main_loop.hpp"

#include <gtest/gtest.h>

#include "platform/console.hpp"
#include "screen/main_screen.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/recording_handlers.hpp"

namespace vartomel {
namespace {

using Calls = std::vector<std::string>;

struct MainLoopFixture : ::testing::Test {
    MainLoopFixture() {
        game().handlers = &record.handlers;
        game().panels.VisibleScroll = 1;
        game().panels.InventoryScroll = 1;
        DrawMainScreen(h.Screen(), h.game->display.texts);
    }
    Game& game() { return *h.game; }
    bool Press(std::uint8_t scanCode) {
        h.console.Extended(scanCode);
        return RunMainLoopTurn(game());
    }

    testing::GameHarness h;
    testing::RecordingHandlers record;
};

// At either limit the expected call list is empty: Down at 99 must neither move the scroll nor
// redraw the panel.
TEST_F(MainLoopFixture, VisibleScrollStaysWithin1And99) {
    struct Case {
        std::uint16_t from;
        std::uint8_t key;
        std::uint16_t to;
        Calls calls;
    } cases[] = {
        {1, scan::kDown, 2, {"DrawVisiblePanel(2)"}},
        {98, scan::kDown, 99, {"DrawVisiblePanel(99)"}},
        {99, scan::kDown, 99, {}},
        {2, scan::kUp, 1, {"DrawVisiblePanel(1)"}},
        {1, scan::kUp, 1, {}},
    };
    for (const Case& c : cases) {
        record.calls.clear();
        game().panels.VisibleScroll = c.from;
        Press(c.key);
        EXPECT_EQ(game().panels.VisibleScroll, c.to) << c.from;
        EXPECT_EQ(record.calls, c.calls) << c.from;
    }
}

// From 4, five filled slots allow a move to 5 although slot 6 is empty. With 200 filled slots the
// scroll still stops at 99, so that limit does not depend on what is carried.
TEST_F(MainLoopFixture, InventoryScrollsOnOnlyWhileSlotsBeyondAreFilled) {
    struct Case {
        std::vector<std::int16_t> carried;
        std::uint16_t from;
        std::uint8_t key;
        std::uint16_t to;
    } cases[] = {
        {{1, 2, 3, 4, 5}, 1, scan::kPageDown, 2},
        {{1, 2, 3, 4, 5}, 4, scan::kPageDown, 5},
        {{1, 2, 3, 4}, 4, scan::kPageDown, 4},      // slot 5 is empty
        {{1, 2, 3}, 1, scan::kPageDown, 1},         // slot 4 is empty
        {{1, 2, 3, -4, 5}, 1, scan::kPageDown, 1},  // slot 4 is not positive
        {{1, -2, 3, 4}, 1, scan::kPageDown, 1},     // slot 2 is not positive
        {std::vector<std::int16_t>(200, 9), 99, scan::kPageDown, 99},
        {{1, 2, 3, 4, 5}, 3, scan::kPageUp, 2},
        {{1, 2, 3, 4, 5}, 1, scan::kPageUp, 1},
    };
    for (const Case& c : cases) {
        // Without a fresh record, slots past the end of a row's list would keep earlier items: the
        // four-item row would still find slot 5 filled by the row before it.
        game().world.hero = HeroRecord{};
        for (std::size_t k = 0; k < c.carried.size(); ++k)
            game().world.hero.carried[k] = c.carried[k];
        game().panels.InventoryScroll = c.from;
        record.calls.clear();
        Press(c.key);
        EXPECT_EQ(game().panels.InventoryScroll, c.to) << c.from << " " << c.carried.size();
        const Calls expected =
            c.to == c.from ? Calls{} : Calls{"DrawInventoryPanel(" + std::to_string(c.to) + ")"};
        EXPECT_EQ(record.calls, expected) << c.from << " " << c.carried.size();
    }
}

TEST_F(MainLoopFixture, FunctionKeys) {
    struct Case {
        std::uint8_t key;
        Calls calls;
    } cases[] = {
        {scan::kF1, {"ShowHelp"}}, {scan::kF2, {"FlushLocationAndHero", "SavePosition"}},
        {scan::kF5, {"TakeBack"}}, {scan::kF3, {"LoadPosition"}},
        {scan::kLeft, {}},
    };
    for (const Case& c : cases) {
        record.calls.clear();
        EXPECT_TRUE(Press(c.key));
        EXPECT_EQ(record.calls, c.calls) << int{c.key};
    }
    EXPECT_EQ(game().command.Verb, "LOAD");  // F3 leaves it, and the loop goes on
}

TEST_F(MainLoopFixture, AKeyReadInsideAHandlerActsInTheSameTurn) {
    // Help closed with F2: the save follows at once; closed with Down: the panel scrolls.
    for (std::uint8_t closing : {scan::kF2, scan::kDown}) {
        record.calls.clear();
        game().panels.VisibleScroll = 1;
        // Replaces the recording handler, so it must log its own name. Setting the key code
        // imitates a key read while the help is open; nothing further is queued on the console.
        record.handlers.showHelp = [&, closing](Game& g) {
            record.calls.push_back("ShowHelp");
            g.display.keys.ExtendedKeyCode = closing;
        };
        Press(scan::kF1);
        const Calls expected = closing == scan::kF2
                                   ? Calls{"ShowHelp", "FlushLocationAndHero", "SavePosition"}
                                   : Calls{"ShowHelp"};
        EXPECT_EQ(record.calls, expected);
    }
}

TEST_F(MainLoopFixture, OnlyKeysAbove32StartACommand) {
    for (std::uint8_t key :
         {std::uint8_t{' '}, std::uint8_t{13}, std::uint8_t{8}, std::uint8_t{27}}) {
        h.console.Key(key);
        EXPECT_TRUE(RunMainLoopTurn(game()));
        EXPECT_TRUE(record.calls.empty()) << int{key};
        EXPECT_EQ(h.Text(3, 43, 1), " ") << int{key};
    }
    // A Czech letter opens the command line with itself as the first character.
    h.console.Key(0xA0).Key(27);
    // 0xA0 is 160, above 32 only as an unsigned value; as a signed byte it would be -96 and open
    // nothing.
    RunMainLoopTurn(game());
    EXPECT_EQ(h.Text(3, 43, 1), "\xA0");
}

TEST_F(MainLoopFixture, WalkingOutOfTheWorldEndsTheLoop) {
    // The flag alone has to end the loop, since no real move takes place.
    record.handlers.moveHero = [](Game& g, int) { g.WorldEnded = true; };
    h.console.Type("s\r");
    EXPECT_FALSE(RunMainLoopTurn(game()));
}

}  // namespace
}  // namespace vartomel

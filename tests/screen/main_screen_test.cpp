#include "screen/main_screen.hpp"

#include <gtest/gtest.h>

#include "packing/engine_texts.hpp"
#include "platform/scripted_console.hpp"
#include "screen/toolkit.hpp"

namespace vartomel {
namespace {

TEST(MainScreen, DrawsEveryPanelWithoutScrolling) {
    TextScreen screen;
    DrawMainScreen(screen, EngineTexts{});
    EXPECT_EQ(screen.ScrollCount(), 0);

    struct Title {
        std::string_view text;
        int column, row;
    } titles[] = {
        {TodaysText(EngineText::kExitsTitle), 3, 1},
        {TodaysText(EngineText::kCpuTitle), 36, 1},
        {TodaysText(EngineText::kClockTitle), 72, 1},
        {TodaysText(EngineText::kVisibleTitle), 17, 44},
        {TodaysText(EngineText::kInventoryTitle), 61, 44},
    };
    for (const Title& t : titles) {
        EXPECT_EQ(screen.Text(t.column, t.row, static_cast<int>(t.text.size())), t.text);
        EXPECT_EQ(screen.Text(t.column - 1, t.row, 1), " ");
        EXPECT_EQ(screen.Text(t.column + static_cast<int>(t.text.size()), t.row, 1), " ");
        EXPECT_EQ(screen.Cell(t.column, t.row).attribute, 0x71);
    }
    // The corners of the five frames.
    for (auto [column, row, corner] : {std::tuple{1, 1, '\xC9'},
                                       {16, 3, '\xBC'},
                                       {17, 1, '\xC9'},
                                       {68, 3, '\xBC'},
                                       {69, 1, '\xC9'},
                                       {80, 3, '\xBC'},
                                       {1, 44, '\xC9'},
                                       {47, 49, '\xBC'},
                                       {48, 44, '\xC9'},
                                       {80, 49, '\xBC'}}) {
        EXPECT_EQ(screen.Cell(column, row).character, static_cast<std::uint8_t>(corner))
            << column << "," << row;
        EXPECT_EQ(screen.Cell(column, row).attribute, 0x70);
    }
    EXPECT_EQ(screen.Text(1, 50, 79), TodaysText(EngineText::kStatusLine));
    EXPECT_EQ(screen.Cell(1, 50).attribute, 0x78);
    EXPECT_EQ(screen.Cell(80, 50), (ScreenCell{219, 0x07}));
    // The message area stays black.
    for (int row = 4; row <= 42; ++row)
        for (int column = 1; column <= 80; ++column)
            EXPECT_EQ(screen.Cell(column, row), (ScreenCell{' ', 0x00}));
}

TEST(MainScreen, PromptPanelReplacesAnyPromptAndEmptiesTheInputLine) {
    TextScreen screen;
    DrawMainScreen(screen, EngineTexts{});
    WriteAt(screen, "Pozice byla ulozena", 19, 2, 132, 7);
    WriteAt(screen, "seb lano", 3, 43, 5, 7);
    SetCursorShape(screen, kHiddenCursorShape);
    DrawPromptPanel(screen, EngineTexts{});

    EXPECT_EQ(screen.Text(19, 2, 49),
              std::string(TodaysText(EngineText::kWaiting)) + std::string(32, ' '));
    EXPECT_EQ(screen.Cell(19, 2).attribute, 0x78);
    EXPECT_EQ(screen.Cell(67, 2).attribute, 0x78);
    EXPECT_EQ(screen.Cell(18, 2).attribute, 0x70);
    EXPECT_EQ(screen.Text(1, 43, 80), ">>" + std::string(78, ' '));
    EXPECT_EQ(screen.Cell(80, 43).attribute, 0x75);
    EXPECT_EQ(screen.CursorColumn(), 3);
    EXPECT_EQ(screen.CursorRow(), 43);
    EXPECT_TRUE(screen.CursorVisible());
    EXPECT_EQ(screen.CursorFirstLine(), 9);
    EXPECT_EQ(screen.CursorLastLine(), 10);
    EXPECT_EQ(screen.TextAttribute(), 0x75);
    EXPECT_EQ(screen.ScrollCount(), 0);
}

TEST(MainScreen, ItemFramesRedrawEmpty) {
    TextScreen screen;
    DrawMainScreen(screen, EngineTexts{});
    WriteAt(screen, "lano", 3, 45, 0, 7);
    WriteAt(screen, "1. mec", 50, 46, 4, 7);
    DrawVisibleFrame(screen, EngineTexts{});
    DrawInventoryFrame(screen, EngineTexts{});
    EXPECT_EQ(screen.Text(3, 45, 4), "    ");
    EXPECT_EQ(screen.Text(50, 46, 6), "      ");
    EXPECT_EQ(screen.ScrollCount(), 0);
}

// A world's texts on the main screen: its titles in their frames, its
// waiting text over the whole CPU line, and a prompt shorter than it
// covering it to its end, where today's prompts are written as they are.
TEST(MainScreen, AWorldsTextsStandInThePlacesOfTodays) {
    FakeTimeSource time{TimeOfDay{9, 15, 0, 0}};
    GameClock clock{time};
    ScriptedConsole console{time};
    Display display{console, clock};
    display.texts.Set(EngineText::kExitsTitle, "Cesty");
    display.texts.Set(EngineText::kWaiting, "Co ted?");
    DrawMainScreen(display.screen, display.texts);
    EXPECT_EQ(display.screen.Text(6, 1, 7), " Cesty ");
    EXPECT_EQ(display.screen.Text(19, 2, 49), "Co ted?" + std::string(42, ' '));
    ShowPrompt(display, "Ne: disk");
    EXPECT_EQ(display.screen.Text(19, 2, 49), "Ne: disk" + std::string(41, ' '));
    EXPECT_EQ(display.screen.Cell(60, 2).attribute, display.screen.Cell(19, 2).attribute);

    // Today's prompt leaves the rest of the line in the waiting text's colours.
    display.texts.Clear();
    DrawMainScreen(display.screen, display.texts);
    const std::string_view saved = TodaysText(EngineText::kPositionSaved);
    ShowPrompt(display, saved);
    const int after = 19 + static_cast<int>(saved.size());
    EXPECT_EQ(display.screen.Text(19, 2, static_cast<int>(saved.size())), saved);
    EXPECT_NE(display.screen.Cell(after, 2).attribute, display.screen.Cell(19, 2).attribute);
}

}  // namespace
}  // namespace vartomel

#include "screen/item_panels.hpp"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "screen/main_screen.hpp"

namespace vartomel {
namespace {

struct PanelFixture : ::testing::Test {
    PanelFixture() {
        DrawMainScreen(screen, EngineTexts{});
        screen.MoveCursor(3, 43);
    }
    // Item n is called "Item n", except where names says otherwise.
    PanelItemLookup Lookup() {
        return [this](std::int16_t item) {
            auto it = names.find(item);
            stored = it != names.end() ? it->second : "Item " + std::to_string(item);
            return PanelItem{stored, unlisted.count(item) ? unlisted[item] : std::uint8_t{0}};
        };
    }
    std::vector<std::int16_t> Carried(int count) {
        std::vector<std::int16_t> slots(500, 0);
        for (int i = 0; i < count; ++i)
            slots[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i + 1);
        return slots;
    }
    std::vector<std::int16_t> Here(int count) {
        std::vector<std::int16_t> entries(100, 0);
        for (int i = 0; i < count; ++i)
            entries[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i + 1);
        return entries;
    }
    std::string At(int column, int row, int n) { return screen.Text(column, row, n); }
    bool InventoryMarker() {
        return At(75, 49, 4) == " >> " && screen.Cell(76, 49).attribute == 0xF4;
    }
    bool VisibleMarker() {
        return At(40, 49, 4) == " >> " && screen.Cell(41, 49).attribute == 0xF4;
    }

    TextScreen screen;
    std::map<std::int16_t, std::string> names;
    std::map<std::int16_t, std::uint8_t> unlisted;
    std::string stored;
};

TEST_F(PanelFixture, InventoryListsFourNumberedRows) {
    DrawInventoryPanel(screen, EngineTexts{}, Carried(4), Lookup(), 1);
    EXPECT_EQ(At(50, 45, 9), "1. Item 1");
    EXPECT_EQ(screen.Cell(50, 45).attribute, 0x74);
    EXPECT_EQ(screen.Cell(53, 45).attribute, 0x70);
    EXPECT_EQ(At(50, 48, 9), "4. Item 4");
    EXPECT_FALSE(InventoryMarker());

    DrawInventoryPanel(screen, EngineTexts{}, Carried(5), Lookup(), 1);
    EXPECT_TRUE(InventoryMarker());
    EXPECT_EQ(screen.CursorColumn(), 3);
    EXPECT_EQ(screen.CursorRow(), 43);
}

TEST_F(PanelFixture, InventoryFromALaterPosition) {
    DrawInventoryPanel(screen, EngineTexts{}, Carried(6), Lookup(), 2);
    EXPECT_EQ(At(50, 45, 9), "2. Item 2");
    EXPECT_EQ(At(50, 48, 9), "5. Item 5");
    EXPECT_TRUE(InventoryMarker());

    // Slot 10: the name overwrites the blank behind the point; slot 100 its point too.
    auto slots = Carried(120);
    names[10] = "Lano";
    names[100] = "Lampa";
    DrawInventoryPanel(screen, EngineTexts{}, slots, Lookup(), 10);
    EXPECT_EQ(At(50, 45, 7), "10.Lano");
    DrawInventoryPanel(screen, EngineTexts{}, slots, Lookup(), 100);
    EXPECT_EQ(At(50, 45, 8), "100Lampa");
}

TEST_F(PanelFixture, EmptyListsAndPositionsPastTheEndShowTheFrameOnly) {
    DrawInventoryPanel(screen, EngineTexts{}, Carried(0), Lookup(), 1);
    DrawVisiblePanel(screen, EngineTexts{}, Here(0), Lookup(), 1);
    EXPECT_EQ(At(49, 45, 31), std::string(31, ' '));
    EXPECT_EQ(At(2, 45, 45), std::string(45, ' '));
    DrawVisiblePanel(screen, EngineTexts{}, Here(5), Lookup(), 40);
    EXPECT_EQ(At(2, 45, 45), std::string(45, ' '));
    DrawInventoryPanel(screen, EngineTexts{}, Carried(5), Lookup(), 501);
    EXPECT_EQ(At(49, 45, 31), std::string(31, ' '));
}

TEST_F(PanelFixture, NamesAreCutTo20Characters) {
    names[1] = "Velmi dlouhy nazev predmetu";
    DrawInventoryPanel(screen, EngineTexts{}, Carried(1), Lookup(), 1);
    DrawVisiblePanel(screen, EngineTexts{}, Here(1), Lookup(), 1);
    EXPECT_EQ(At(53, 45, 21), "Velmi dlouhy nazev p ");
    EXPECT_EQ(At(3, 45, 21), "Velmi dlouhy nazev p ");
}

TEST_F(PanelFixture, VisibleThingsFillTwoColumnsOfFour) {
    DrawVisiblePanel(screen, EngineTexts{}, Here(9), Lookup(), 1);
    EXPECT_EQ(At(3, 45, 6), "Item 1");
    EXPECT_EQ(At(3, 48, 6), "Item 4");
    EXPECT_EQ(At(23, 45, 6), "Item 5");
    EXPECT_EQ(At(23, 48, 6), "Item 8");
    EXPECT_TRUE(VisibleMarker());
    EXPECT_EQ(screen.CursorColumn(), 3);
    EXPECT_EQ(screen.CursorRow(), 43);

    DrawVisiblePanel(screen, EngineTexts{}, Here(8), Lookup(),
                     1);  // eight: the marker all the same
    EXPECT_TRUE(VisibleMarker());
    DrawVisiblePanel(screen, EngineTexts{}, Here(7), Lookup(), 1);
    EXPECT_FALSE(VisibleMarker());
}

TEST_F(PanelFixture, UnlistedEntriesTakeNoCell) {
    unlisted[2] = 1;
    DrawVisiblePanel(screen, EngineTexts{}, Here(10), Lookup(), 1);
    EXPECT_EQ(At(3, 45, 6), "Item 1");
    EXPECT_EQ(At(3, 46, 6), "Item 3");
    EXPECT_EQ(At(3, 48, 6), "Item 5");
    EXPECT_EQ(At(23, 45, 6), "Item 6");
    EXPECT_EQ(At(23, 48, 6), "Item 9");
    EXPECT_TRUE(VisibleMarker());

    // Any other value than 0 and 1 leaves its cell empty.
    unlisted[2] = 2;
    DrawVisiblePanel(screen, EngineTexts{}, Here(3), Lookup(), 1);
    EXPECT_EQ(At(3, 46, 6), "      ");
    EXPECT_EQ(At(3, 47, 6), "Item 3");
}

}  // namespace
}  // namespace vartomel

/*
 * Checks the in-memory text screen of 80 columns and 50 rows that the other screen code draws on.
 * Writes go through the cursor, so they wrap and may scroll, while PutCell stores a cell without
 * touching the cursor. The screen also counts its scrolls and notes which band of rows has moved,
 * and passes that note on with its image. Columns and rows count from 1.
 */
#include "screen/text_screen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vartomel {
namespace {

TEST(TextScreen, WritesWrapAfterColumn80AndScrollAtRow50) {
    TextScreen screen;
    screen.SetTextAttribute(0x70);
    screen.MoveCursor(1, 43);
    // Filling column 80 wraps at once, so the cursor already stands on row 44 before anything more
    // is written.
    screen.Write(std::string(80, 'x'));
    EXPECT_EQ(screen.CursorColumn(), 1);
    EXPECT_EQ(screen.CursorRow(), 44);
    EXPECT_EQ(screen.ScrollCount(), 0);

    screen.MoveCursor(79, 1);
    screen.Write("abc");
    EXPECT_EQ(screen.Text(79, 1, 3), "abc");  // the c goes on at column 1 of row 2
    EXPECT_EQ(screen.Cell(1, 2).attribute, 0x70);

    // Rows 50 and 49 are filled before the last cell is written, so that the scroll has something
    // to move: row49 goes up to row 48 and the ! to row 49.
    screen.MoveCursor(1, 50);
    screen.SetTextAttribute(0x1E);
    screen.Write("top");
    screen.MoveCursor(1, 49);
    screen.Write("row49");
    screen.MoveCursor(80, 50);
    screen.Write("!");  // the last cell scrolls the screen
    EXPECT_EQ(screen.ScrollCount(), 1);
    EXPECT_EQ(screen.Text(1, 48, 5), "row49");
    EXPECT_EQ(screen.Text(80, 49, 1), "!");
    EXPECT_EQ(screen.Text(1, 50, 3), "   ");
    // The row that comes in at the bottom is blank and takes the current text attribute.
    EXPECT_EQ(screen.Cell(1, 50).attribute, 0x1E);
    EXPECT_EQ(screen.CursorRow(), 50);
    EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(TextScreen, LineEndsMoveToTheNextRowAndScrollAtTheBottom) {
    TextScreen screen;
    screen.MoveCursor(5, 10);
    screen.WriteLine("ab");
    EXPECT_EQ(screen.CursorColumn(), 1);
    EXPECT_EQ(screen.CursorRow(), 11);
    screen.MoveCursor(3, 50);
    // The line end on row 50 scrolls the text up to row 49, and the cursor stays on row 50.
    screen.WriteLine("z");
    EXPECT_EQ(screen.ScrollCount(), 1);
    EXPECT_EQ(screen.Text(3, 49, 1), "z");
    EXPECT_EQ(screen.CursorRow(), 50);
}

TEST(TextScreen, CursorMovesOutsideTheScreenAreIgnored) {
    TextScreen screen;
    screen.MoveCursor(7, 8);
    // A bad column or row cancels the whole move, even if the other value is valid. The cursor
    // stays at 7, 8 and is not pushed to the nearest edge.
    for (auto [column, row] : {std::pair{0, 8}, {81, 8}, {7, 0}, {7, 51}, {-1, -1}}) {
        screen.MoveCursor(column, row);
        EXPECT_EQ(screen.CursorColumn(), 7);
        EXPECT_EQ(screen.CursorRow(), 8);
    }
    screen.Write("k");
    EXPECT_EQ(screen.Text(7, 8, 1), "k");
}

TEST(TextScreen, ClearFillsWithBlanksInTheTextAttribute) {
    TextScreen screen;
    screen.Write("junk");
    // The attribute is changed after the text was written, so the check below fails if a cell
    // keeps its old colour.
    screen.SetTextAttribute(0x47);
    screen.MoveCursor(40, 40);
    screen.Clear();
    EXPECT_EQ(screen.CursorColumn(), 1);
    EXPECT_EQ(screen.CursorRow(), 1);
    for (const ScreenCell& cell : screen.Cells()) {
        EXPECT_EQ(cell.character, ' ');
        EXPECT_EQ(cell.attribute, 0x47);
    }
}

TEST(TextScreen, DirectStoresNeverMoveTheCursorOrScroll) {
    TextScreen screen;
    screen.MoveCursor(3, 43);
    // An ordinary write to this last cell would scroll the screen, so it is the strictest place to
    // try a direct store.
    screen.PutCell(80, 50, 219, 0x07);
    screen.PutCell(1, 1, 'Q');
    screen.PutCell(81, 1, 'X', 0x00);  // outside: nothing happens
    EXPECT_EQ(screen.Cell(80, 50), (ScreenCell{219, 0x07}));
    EXPECT_EQ(screen.Cell(1, 1).character, 'Q');
    EXPECT_EQ(screen.CursorColumn(), 3);
    EXPECT_EQ(screen.CursorRow(), 43);
    EXPECT_EQ(screen.ScrollCount(), 0);
}

TEST(TextScreen, SnapshotsRestoreEveryCell) {
    TextScreen screen;
    screen.SetTextAttribute(0x70);
    screen.Write("before");
    const ScreenSnapshot saved = screen.TakeSnapshot();
    screen.Clear();
    // The shorter word overwrites the start of the old one, so the check needs the snapshot to
    // bring back the characters.
    screen.Write("after");
    screen.RestoreSnapshot(saved);
    EXPECT_EQ(screen.Text(1, 1, 6), "before");
    EXPECT_EQ(screen.Cell(1, 1).attribute, 0x70);
}

// The hint a console gets with the next image: which band moved by how many
// lines since the last one.
TEST(TextScreen, ScrolledRowsAreNotedUntilForgotten) {
    struct Band {
        int firstRow, lastRow;
    };
    const struct {
        const char* name;
        std::vector<Band> moves;
        // An empty hint, as in {}, says that no single band describes the moves.
        RowScroll hint;
    } cases[] = {
        {"nothing moved", {}, {}},
        {"one line", {{4, 42}}, {4, 42, 1}},
        {"three lines of one band", {{4, 42}, {4, 42}, {4, 42}}, {4, 42, 3}},
        {"never more lines than the band has", {{1, 2}, {1, 2}, {1, 2}}, {1, 2, 2}},
        {"two bands", {{4, 42}, {5, 42}}, {}},
        {"two bands, then the first again", {{4, 42}, {1, 50}, {4, 42}}, {}},
        {"a band of one row", {{7, 7}}, {}},
        {"rows off the screen", {{0, 42}}, {}},
        {"rows off the bottom", {{4, 51}}, {}},
    };
    for (const auto& c : cases) {
        TextScreen screen;
        for (const Band& band : c.moves) screen.NoteRowsScrolled(band.firstRow, band.lastRow);
        EXPECT_EQ(screen.ScrolledRows(), c.hint) << c.name;
        EXPECT_EQ(screen.Image().scroll, c.hint) << c.name;
        // Forgetting must clear both the count and the mixed state: the next move starts again at
        // 1, even after three lines or two bands.
        screen.ForgetScrolledRows();
        screen.NoteRowsScrolled(4, 42);
        EXPECT_EQ(screen.ScrolledRows(), (RowScroll{4, 42, 1})) << c.name << ", then forgotten";
    }
}

}  // namespace
}  // namespace vartomel

#pragma once
// The 80x50 text screen as the game sees it: cells of a code page 852
// character and a PC attribute, a cursor, the current attribute and the
// cursor shape, with the console-output rules every layout relies on:
//  - a write puts each character under the cursor in TextAttribute and
//    advances one column; after column 80 it goes on at column 1 of the next row;
//  - moving below row 50 scrolls the whole screen up one row, the new row 50
//    blank in TextAttribute, and the cursor stays on row 50;
//  - moving the cursor outside 1..80 / 1..50 is ignored;
//  - clearing fills every cell with a blank in TextAttribute, cursor at 1,1.
// Plain model code: a console back end only shows it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/screen_cells.hpp"

namespace vartomel {

using ScreenSnapshot = ScreenCells;

class TextScreen {
  public:
    TextScreen();

    // Console output at the cursor.
    void Write(std::string_view text);
    void WriteChar(std::uint8_t character);
    // Write, then move to column 1 of the next row (scrolling at the bottom).
    void WriteLine(std::string_view text = {});
    void MoveCursor(int column, int row);
    void Clear();

    // A direct store into one cell: the cursor does not move, nothing scrolls.
    void PutCell(int column, int row, std::uint8_t character);
    void PutCell(int column, int row, std::uint8_t character, std::uint8_t attribute);

    // Moves rows firstRow + 1..lastRow up by one row; lastRow keeps what it
    // held. The cursor does not move and nothing is noted as scrolled.
    void MoveRowsUp(int firstRow, int lastRow);
    // The cells of rows firstRow..lastRow, row by row.
    std::span<const ScreenCell> Rows(int firstRow, int lastRow) const;

    ScreenSnapshot TakeSnapshot() const { return cells_; }
    void RestoreSnapshot(const ScreenSnapshot& snapshot) { cells_ = snapshot; }

    std::uint8_t TextAttribute() const { return attribute_; }
    void SetTextAttribute(std::uint8_t attribute) { attribute_ = attribute; }

    void SetCursorShape(std::uint8_t firstLine, std::uint8_t lastLine);
    std::uint8_t CursorFirstLine() const { return cursorFirst_; }
    std::uint8_t CursorLastLine() const { return cursorLast_; }
    // A shape whose first scan line lies below its last shows no cursor.
    bool CursorVisible() const { return cursorFirst_ <= cursorLast_; }

    int CursorColumn() const { return column_; }
    int CursorRow() const { return row_; }

    const ScreenCell& Cell(int column, int row) const;
    const ScreenCells& Cells() const { return cells_; }
    // The characters of count cells from (column, row) on, row by row.
    std::string Text(int column, int row, int count) const;
    // How many times the whole screen has scrolled (a layout never should).
    int ScrollCount() const { return scrolls_; }

    // Notes that rows firstRow..lastRow moved up by one row, which the next
    // image passes on to the console as a hint. Moves of another band before
    // the next image leave no hint: the cells still show what is right.
    void NoteRowsScrolled(int firstRow, int lastRow);
    // The moves noted since the last ForgetScrolledRows.
    const RowScroll& ScrolledRows() const { return scrolled_; }
    void ForgetScrolledRows() {
        scrolled_ = {};
        scrolledMixed_ = false;
    }

    // Notes a cell that will change again and again (the clock's seconds),
    // which every later image passes on to the console as a hint.
    void NoteTickingCell(int column, int row) { ticking_ = {column, row}; }

    ScreenImage Image() const {
        return {cells_, column_, row_, CursorVisible(), scrolled_, ticking_};
    }

  private:
    static int Index(int column, int row) { return (row - 1) * kScreenColumns + (column - 1); }
    void NextRow();
    void ScrollUp();

    ScreenCells cells_{};
    int column_ = 1;
    int row_ = 1;
    std::uint8_t attribute_ = 0x07;
    std::uint8_t cursorFirst_ = 6;
    std::uint8_t cursorLast_ = 7;
    int scrolls_ = 0;
    RowScroll scrolled_{};
    bool scrolledMixed_ = false;  // bands of different rows moved since the last image
    CellPlace ticking_{};
};

}  // namespace vartomel

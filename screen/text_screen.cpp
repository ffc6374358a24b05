/*
 * Models a text screen of character and attribute cells with a cursor and a current attribute, in
 * memory only. Writing goes through the cursor, wraps at column 80 and scrolls the screen at the
 * last row; PutCell and MoveRowsUp change cells without touching the cursor. Columns and rows
 * count from 1. Out-of-range positions are ignored when changing the screen and clamped when
 * reading cells or text. Scrolling is also recorded, so that whoever shows the screen can learn of
 * it.
 */
#include "screen/text_screen.hpp"

#include <algorithm>

namespace vartomel {

TextScreen::TextScreen() {
    cells_.fill(ScreenCell{' ', attribute_});
}

// The cursor wraps at once after column 80, not at the next character, so writing at column 80 of
// the last row scrolls immediately.
void TextScreen::WriteChar(std::uint8_t character) {
    cells_[static_cast<std::size_t>(Index(column_, row_))] = ScreenCell{character, attribute_};
    if (column_ < kScreenColumns) {
        ++column_;
    } else {
        column_ = 1;
        NextRow();
    }
}

void TextScreen::Write(std::string_view text) {
    // Row by row: the part of the text that fits before the end of the row
    // goes in at once, then the cursor moves on as WriteChar would move it.
    while (!text.empty()) {
        // Counts the cursor's own cell: column 78 leaves room for 3 characters.
        const auto room = static_cast<std::size_t>(kScreenColumns - column_ + 1);
        const std::size_t count = std::min(room, text.size());
        ScreenCell* cell = &cells_[static_cast<std::size_t>(Index(column_, row_))];
        for (std::size_t i = 0; i < count; ++i)
            cell[i] = ScreenCell{static_cast<std::uint8_t>(text[i]), attribute_};
        text.remove_prefix(count);
        // Text that exactly fills the row takes the other branch and wraps, as WriteChar does.
        if (count < room) {
            column_ += static_cast<int>(count);
        } else {
            column_ = 1;
            NextRow();
        }
    }
}

// Text that ends exactly at column 80 has already wrapped, so the cursor moves down twice: 80
// characters from column 1 leave an empty row after them.
void TextScreen::WriteLine(std::string_view text) {
    Write(text);
    column_ = 1;
    NextRow();
}

void TextScreen::NextRow() {
    if (row_ < kScreenRows) {
        ++row_;
    } else {
        ScrollUp();
    }
}

void TextScreen::ScrollUp() {
    // The ranges overlap, which std::copy allows here because the destination starts before the
    // source.
    std::copy(cells_.begin() + kScreenColumns, cells_.end(), cells_.begin());
    // The new row takes the current attribute, not that of the row above it.
    std::fill(cells_.end() - kScreenColumns, cells_.end(), ScreenCell{' ', attribute_});
    ++scrolls_;
}

void TextScreen::MoveCursor(int column, int row) {
    // A bad position leaves the cursor where it was.
    if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
    column_ = column;
    row_ = row;
}

void TextScreen::Clear() {
    cells_.fill(ScreenCell{' ', attribute_});
    column_ = 1;
    row_ = 1;
}

void TextScreen::PutCell(int column, int row, std::uint8_t character) {
    if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
    // Only the character changes; the cell keeps its colours.
    cells_[static_cast<std::size_t>(Index(column, row))].character = character;
}

void TextScreen::PutCell(int column, int row, std::uint8_t character, std::uint8_t attribute) {
    if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
    cells_[static_cast<std::size_t>(Index(column, row))] = ScreenCell{character, attribute};
}

// Copies each row of the band over the one above; lastRow keeps its old contents for the caller to
// overwrite. For rows 4 to 42, rows 5-42 land on 4-41. Nothing is recorded here: that is left to
// NoteRowsScrolled.
void TextScreen::MoveRowsUp(int firstRow, int lastRow) {
    if (firstRow < 1 || firstRow >= lastRow || lastRow > kScreenRows) return;
    // Index(1, lastRow + 1) is one past the last cell of lastRow (the end
    // of the screen for row 50).
    std::copy(cells_.begin() + Index(1, firstRow + 1), cells_.begin() + Index(1, lastRow + 1),
              cells_.begin() + Index(1, firstRow));
}

// The span looks into the live cells, so later writes show through it and it must not outlive the
// screen.
std::span<const ScreenCell> TextScreen::Rows(int firstRow, int lastRow) const {
    if (firstRow < 1 || firstRow > lastRow || lastRow > kScreenRows) return {};
    return std::span(cells_).subspan(
        static_cast<std::size_t>(Index(1, firstRow)),
        static_cast<std::size_t>((lastRow - firstRow + 1) * kScreenColumns));
}

// Sums up scrolls of one band: two notes of rows 4 to 42 give 2 lines. A different or invalid band
// cannot be added to that, so the record is dropped and marked mixed, and further notes are
// ignored while the mark stands.
void TextScreen::NoteRowsScrolled(int firstRow, int lastRow) {
    if (scrolledMixed_) return;
    const bool band = firstRow >= 1 && firstRow < lastRow && lastRow <= kScreenRows;
    if (band && scrolled_.lines == 0) {
        scrolled_ = {firstRow, lastRow, 1};
    } else if (band && scrolled_.firstRow == firstRow && scrolled_.lastRow == lastRow) {
        // Capped at the band's height, 39 for rows 4 to 42, since by then none of its old rows is
        // left.
        scrolled_.lines = std::min(scrolled_.lines + 1, lastRow - firstRow + 1);
    } else {
        scrolled_ = {};
        scrolledMixed_ = true;
    }
}

void TextScreen::SetCursorShape(std::uint8_t firstLine, std::uint8_t lastLine) {
    cursorFirst_ = firstLine;
    cursorLast_ = lastLine;
}

const ScreenCell& TextScreen::Cell(int column, int row) const {
    column = std::clamp(column, 1, kScreenColumns);
    row = std::clamp(row, 1, kScreenRows);
    return cells_[static_cast<std::size_t>(Index(column, row))];
}

// Reads on across row ends and stops at the last cell of the screen, so the result can be shorter
// than count.
std::string TextScreen::Text(int column, int row, int count) const {
    std::string text;
    int index = Index(std::clamp(column, 1, kScreenColumns), std::clamp(row, 1, kScreenRows));
    for (int i = 0; i < count && index < kScreenCells; ++i, ++index)
        text += static_cast<char>(cells_[static_cast<std::size_t>(index)].character);
    return text;
}

}  // namespace vartomel

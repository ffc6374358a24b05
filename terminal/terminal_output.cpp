#include "terminal/terminal_output.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/cp852.hpp"

namespace vartomel {

namespace {

bool IsAttributeSequence(const std::string& text, std::size_t from) {
    if (text.size() < from + 3 || text[from] != '\033' || text[from + 1] != '[' ||
        text.back() != 'm')
        return false;
    for (std::size_t i = from + 2; i + 1 < text.size(); ++i)
        if (!((text[i] >= '0' && text[i] <= '9') || text[i] == ';')) return false;
    return true;
}

}  // namespace

ColourMode ColourModeOf(const TerminalControls& controls) {
    const bool ansi = !controls.foreground.empty() && !controls.background.empty();
    const bool pc = !controls.foregroundPc.empty() && !controls.backgroundPc.empty();
    if (!ansi && !pc) return ColourMode::kNone;
    if (controls.colours >= 16) return ColourMode::kSixteen;
    if (controls.colours >= 8) return ColourMode::kEight;
    return ColourMode::kNone;
}

GlyphTable MakeGlyphTable(bool checkWidth) {
    GlyphTable table{};
    for (int byte = 0; byte < 256; ++byte) {
        char32_t glyph = Cp852Glyph(static_cast<std::uint8_t>(byte));
        if (checkWidth && wcwidth(static_cast<wchar_t>(glyph)) != 1) glyph = U'?';
        std::string utf8;
        AppendUtf8(utf8, glyph);
        Glyph& entry = table[static_cast<std::size_t>(byte)];
        std::copy(utf8.begin(), utf8.end(), entry.bytes.begin());
        entry.size = static_cast<std::uint8_t>(utf8.size());
        entry.blank = glyph == U' ';
    }
    return table;
}

// ---- the renderer ----

TerminalRenderer::TerminalRenderer(TerminalControls controls, ColourMode mode,
                                   const GlyphTable& glyphs)
    : controls_(std::move(controls)), mode_(mode), glyphs_(glyphs) {
    // The colour strings, filled in once: setaf and setab take ANSI colour
    // numbers, setf and setb PC ones.
    const bool ansi = !controls_.foreground.empty();
    for (int colour = 0; colour < 16; ++colour) {
        const auto index = static_cast<std::size_t>(colour);
        foregrounds_[index] =
            ansi ? TerminalControls::With(controls_.foreground, colour)
                 : TerminalControls::With(controls_.foregroundPc, CursesColour(colour));
        backgrounds_[index] =
            ansi ? TerminalControls::With(controls_.background, colour)
                 : TerminalControls::With(controls_.backgroundPc, CursesColour(colour));
    }
    // Every cell of every frame is looked up: the looks of the 256
    // attributes are worked out once.
    for (int attribute = 0; attribute < 256; ++attribute) {
        const auto index = static_cast<std::size_t>(attribute);
        const Pen pen = PenOf(static_cast<std::uint8_t>(attribute));
        blankLooks_[index] = BlankLook(pen);
        const bool invisible =
            mode_ == ColourMode::kNone && (attribute & 0x0F) == ((attribute >> 4) & 0x07);
        inkLooks_[index] = invisible ? blankLooks_[index]
                                     : (static_cast<Look>(pen.foreground + 1) << 8) |
                                           (static_cast<Look>(pen.background + 1) << 13) |
                                           (pen.bold ? 1u << 18 : 0) | (pen.blink ? 1u << 19 : 0) |
                                           (pen.reverse ? 1u << 20 : 0);
    }
    // A cleared PC screen: grey on black.
    marginPen_ = PenOf(0x07);
    // A terminal that takes ECMA-48 colours and attributes takes its codes
    // that turn one attribute off too (xterm, VTE, tmux, the Linux console,
    // xterm.js); elsewhere all of them go off together, with sgr0.
    const bool ecma = IsAttributeSequence(foregrounds_[1], 0) &&
                      IsAttributeSequence(backgrounds_[1], 0) &&
                      (controls_.attributesOff.ends_with("\033[m") ||
                       controls_.attributesOff.ends_with("\033[0m"));
    if (ecma && controls_.bold == "\033[1m") boldOff_ = "\033[22m";
    if (ecma && controls_.blink == "\033[5m") blinkOff_ = "\033[25m";
    if (ecma && controls_.reverse == "\033[7m") reverseOff_ = "\033[27m";
    // cnorm often sets more than civis takes back (xterm: the cursor's
    // blinking, and then its visibility); the visibility alone shows it
    // again where civis is that setting turned off.
    const std::string& hide = controls_.cursorInvisible;
    if (hide.size() > 3 && hide.starts_with("\033[?") && hide.back() == 'l') {
        const std::string show = hide.substr(0, hide.size() - 1) + "h";
        if (controls_.cursorNormal.size() > show.size() && controls_.cursorNormal.ends_with(show))
            cursorShownAgain_ = show;
    }
    // rep sends the character itself first: what comes after it repeats
    // whatever character was sent last, a multi-byte one too.
    for (int count = 3; count <= kScreenColumns && !controls_.repeatLast.empty(); ++count) {
        const std::string filled = TerminalControls::With(controls_.repeatLast, 'X', count);
        if (filled.size() < 2 || filled[0] != 'X') break;
        repeatTails_[static_cast<std::size_t>(count)] = filled.substr(1);
    }
    Invalidate();
}

std::string TerminalRenderer::EnterBytes() {
    Invalidate();
    // With the margins off, writing the last column never wraps, so neither
    // the bottom-right cell nor the bottom row of a scroll region can scroll.
    marginsOff_ = !controls_.autoMarginsOff.empty();
    return controls_.enterScreen + controls_.keypadOn + controls_.autoMarginsOff +
           controls_.pasteOn;
}

std::string TerminalRenderer::LeaveBytes() const {
    std::string out;
    // Back to the whole screen, which the normal screen shares.
    if (regionSet_) out += TerminalControls::With(controls_.scrollRegion, 0, terminalRows_ - 1);
    out += controls_.attributesOff;
    if (marginsOff_) out += controls_.autoMarginsOn;
    out += controls_.pasteOff;
    out += controls_.cursorNormal + controls_.keypadOff + controls_.leaveScreen;
    // Leaving the full-screen mode may bring back a cursor state saved
    // before the game hid it.
    out += controls_.cursorNormal;
    return out;
}

void TerminalRenderer::SetTerminalSize(int columns, int rows) {
    terminalColumns_ = std::max(columns, 1);
    terminalRows_ = std::max(rows, 1);
    const int originColumn = std::max(0, (terminalColumns_ - kScreenColumns) / 2);
    const int originRow = std::max(0, (terminalRows_ - kScreenRows) / 2);
    if (originColumn == originColumn_ && originRow == originRow_) return;
    originColumn_ = originColumn;
    originRow_ = originRow;
    Invalidate();
}

void TerminalRenderer::Invalidate() {
    shownValid_ = false;
    rowDrawn_.fill(false);
    penKnown_ = false;
    cursorColumn_ = cursorRow_ = 0;
    cursorVisible_ = -1;
    regionTop_ = regionBottom_ = 0;
    savedColumn_ = savedRow_ = 0;
    lastFirstColumn_ = lastFirstRow_ = 0;
    lastCursorVisible_ = -1;
    cursorMadeNormal_ = false;
}

TerminalRenderer::Pen TerminalRenderer::PenOf(std::uint8_t attribute) const {
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x07;
    Pen pen;
    pen.blink = (attribute & 0x80) != 0;
    switch (mode_) {
        case ColourMode::kSixteen:
            pen.foreground = CursesColour(foreground);
            pen.background = CursesColour(background);
            break;
        case ColourMode::kEight:
            pen.foreground = CursesColour(foreground & 7);
            pen.background = CursesColour(background);
            pen.bold = (foreground & 8) != 0;
            break;
        case ColourMode::kNone:
            pen.bold = (foreground & 8) != 0;
            pen.reverse = background != 0;
            break;
    }
    return pen;
}

// Look: bits 0-7 glyph byte, 8-12 foreground + 1, 13-17 background + 1,
// 18 bold, 19 blink, 20 reverse, 21 blank. A blank keeps only its background
// and reverse video, which is all of it that shows.
TerminalRenderer::Look TerminalRenderer::LookOf(const ScreenCell& cell) const {
    const Look ink = inkLooks_[cell.attribute];
    if (IsBlank(ink) || glyphs_[cell.character].blank) return blankLooks_[cell.attribute];
    return static_cast<Look>(cell.character) | ink;
}

TerminalRenderer::Look TerminalRenderer::BlankLook(const Pen& pen) const {
    return Look{' '} | (static_cast<Look>(pen.background + 1) << 13) |
           (pen.reverse ? 1u << 20 : 0) | (1u << 21);
}

TerminalRenderer::Pen TerminalRenderer::PenOfLook(Look look) {
    Pen pen;
    pen.foreground = static_cast<int>((look >> 8) & 0x1F) - 1;
    pen.background = static_cast<int>((look >> 13) & 0x1F) - 1;
    pen.bold = (look & (1u << 18)) != 0;
    pen.blink = (look & (1u << 19)) != 0;
    pen.reverse = (look & (1u << 20)) != 0;
    return pen;
}

bool TerminalRenderer::IsBlank(Look look) {
    return (look & (1u << 21)) != 0;
}

// Rows of cells are compared and copied as bytes.
static_assert(std::has_unique_object_representations_v<ScreenCell>);
constexpr std::size_t kRowBytes = sizeof(ScreenCell) * kScreenColumns;

void TerminalRenderer::Render(const ScreenImage& image, std::string& out) {
    attributesEnd_ = std::string::npos;
    blankAttributesEnd_ = std::string::npos;
    bool drewCursorRow = false;
    if (!shownValid_) {
        ClearAll(image, out);
    } else if (image.scroll.lines > 0) {
        Scroll(image, out);
    }

    int firstColumn = 0, firstRow = 0;
    // The row of a visible cursor comes last, so that the way to the cursor
    // is a move within the row.
    const int cursorRow =
        image.cursorVisible && image.cursorRow >= 1 && image.cursorRow <= kScreenRows
            ? image.cursorRow
            : kScreenRows;
    for (int step = 1; step <= kScreenRows; ++step) {
        const int row = step == kScreenRows ? cursorRow : step >= cursorRow ? step + 1 : step;
        const auto rowStart = image.cells.begin() + (row - 1) * kScreenColumns;
        const auto drawnStart = drawnCells_.begin() + (row - 1) * kScreenColumns;
        bool& drawn = rowDrawn_[static_cast<std::size_t>(row - 1)];
        if (drawn && std::memcmp(&*rowStart, &*drawnStart, kRowBytes) == 0) continue;
        std::memcpy(&*drawnStart, &*rowStart, kRowBytes);
        drawn = true;
        for (int column = 1; column <= kScreenColumns; ++column) {
            const auto index = static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1);
            const ScreenCell cell = image.cells[index];
            const Look look = LookOf(cell);
            if (shown_[index] == look) continue;
            // Writing the bottom-right cell of a terminal that wraps at once
            // would scroll the whole screen; that one cell is left out.
            if (row + originRow_ == terminalRows_ && column + originColumn_ == terminalColumns_ &&
                controls_.autoMargins && !controls_.lateWrap && !marginsOff_) {
                shown_[index] = look;
                continue;
            }
            bool save = false;
            const bool savedHere = column == savedColumn_ && row == savedRow_;
            if (column == image.ticking.column && row == image.ticking.row) {
                // The screen says this cell changes again and again; a
                // cursor saved while it was shown or hidden otherwise than
                // now may not be restored, and is saved anew.
                save = !savedHere || savedVisible_ != cursorVisible_;
            } else if (firstRow == 0) {
                // The same cell changed first in the last frame too: a place
                // that changes again and again, unless the screen names one.
                save = image.ticking.column == 0 && column == lastFirstColumn_ &&
                       row == lastFirstRow_ && !savedHere;
            }
            save = save && !controls_.saveCursor.empty() && !controls_.restoreCursor.empty();
            if (firstRow == 0) {
                firstColumn = column;
                firstRow = row;
            }
            // A cell near the saved cursor in the saved attributes: set them
            // first, so that the saved cursor can be restored to reach it.
            const Pen pen = PenOfLook(look);
            const bool nearSaved = savedRow_ == row && savedColumn_ >= column &&
                                   savedColumn_ - column <= 4 && pen == savedPen_;
            if (nearSaved) SetPen(pen, IsBlank(look), out);
            MoveTo(column, row, image.cells, out);
            SetPen(pen, IsBlank(look), out);
            if (IsBlank(look) && attributesEnd_ == out.size()) blankAttributesEnd_ = out.size();
            if (!IsBlank(look)) blankAttributesEnd_ = std::string::npos;
            if (save) {
                out += controls_.saveCursor;
                attributesEnd_ = std::string::npos;
                blankAttributesEnd_ = std::string::npos;
                savedColumn_ = column;
                savedRow_ = row;
                savedPen_ = pen_;
                savedVisible_ = cursorVisible_;
            }
            if (row == image.cursorRow) drewCursorRow = true;
            const int run = save ? 1 : RunLength(image, column, row, look);
            // Blanks from the cursor's place on: erased, so that the cursor
            // stays where it is to be.
            const int erased = save ? 0 : ErasedLength(image, column, row, look, run);
            if (erased > 0) {
                out += TerminalControls::With(controls_.eraseCharacters, erased);
                attributesEnd_ = std::string::npos;
                for (int c = column; c < column + erased; ++c)
                    shown_[static_cast<std::size_t>((row - 1) * kScreenColumns + c - 1)] = look;
                column += erased - 1;
                continue;
            }
            PutGlyph(column, row, look, cell.character, out);
            if (run > 1) {
                // The rest of the run as one control: the cells take the
                // look, and the cursor moves on as if they were written.
                out += repeatTails_[static_cast<std::size_t>(run)];
                for (int c = column + 1; c < column + run; ++c)
                    shown_[static_cast<std::size_t>((row - 1) * kScreenColumns + c - 1)] = look;
                column += run - 1;
                if (column < kScreenColumns) {
                    cursorColumn_ = column + 1;
                    cursorRow_ = row;
                } else {
                    cursorColumn_ = cursorRow_ = 0;
                }
            }
        }
    }
    if (firstRow != 0) {
        lastFirstColumn_ = firstColumn;
        lastFirstRow_ = firstRow;
    }

    if (image.cursorVisible) MoveTo(image.cursorColumn, image.cursorRow, image.cells, out);
    ShowCursor(image.cursorVisible, out);
    // After a redraw of the input line, or where the cursor comes back to
    // it, the pen is left for the next key. A clock second, which changes
    // nothing there, keeps the clock's colour: the saved cursor comes back
    // to it without one, and the key after it pays for its own.
    const bool cursorMoved = cursorVisible_ != lastCursorVisible_ ||
                             image.cursorColumn != lastCursorColumn_ ||
                             image.cursorRow != lastCursorRow_;
    if (image.cursorVisible && ((firstRow != 0 && drewCursorRow) || cursorMoved))
        LeavePenForInput(image, out);
    lastCursorVisible_ = cursorVisible_;
    lastCursorColumn_ = image.cursorColumn;
    lastCursorRow_ = image.cursorRow;
}

// How many cells from (column, row) on to send as the character and one
// rep: the cells that show look in the image, up to the last that differs
// from what the terminal shows; 1 where rep costs more than the characters.
int TerminalRenderer::RunLength(const ScreenImage& image, int column, int row, Look look) const {
    if (repeatTails_[3].empty()) return 1;
    const auto rowStart = static_cast<std::size_t>((row - 1) * kScreenColumns);
    int last = column;
    for (int c = column + 1; c <= kScreenColumns; ++c) {
        const std::size_t index = rowStart + static_cast<std::size_t>(c - 1);
        if (LookOf(image.cells[index]) != look) break;
        // The bottom-right cell of a terminal that wraps at once, and the
        // cell that keeps changing (its cursor is saved there), are left to
        // the cell-by-cell drawing.
        if (row + originRow_ == terminalRows_ && c + originColumn_ == terminalColumns_ &&
            controls_.autoMargins && !controls_.lateWrap && !marginsOff_)
            break;
        if (c == image.ticking.column && row == image.ticking.row) break;
        // Terminals differ in where a repeat up to the last columns leaves
        // the cursor: libvterm, with auto margins on, takes one that ends
        // next to the last column as past it, and wraps with the next
        // character. The last two columns are written as characters.
        if (c + originColumn_ >= terminalColumns_ - 1) break;
        if (shown_[index] != look) last = c;
    }
    const int run = last - column + 1;
    if (run < 3) return 1;
    // Only a character of one byte is repeated: tmux repeats nothing after
    // a multi-byte one (a frame's edge), whatever TERM says.
    const Glyph& glyph =
        glyphs_[IsBlank(look) ? std::uint8_t{' '} : static_cast<std::uint8_t>(look)];
    if (glyph.size != 1) return 1;
    const std::size_t tail = repeatTails_[static_cast<std::size_t>(run)].size();
    return tail < static_cast<std::size_t>(run - 1) ? run : 1;
}

// How many blanks from (column, row) on to erase with ech instead of writing
// them (as a run of run cells) and coming back: where the cursor is to stand
// at the first of them and the terminal erases in the current background,
// which is theirs; 0 where that is not cheaper.
int TerminalRenderer::ErasedLength(const ScreenImage& image, int column, int row, Look look,
                                   int run) const {
    if (controls_.eraseCharacters.empty() || !controls_.backColourErase ||
        mode_ == ColourMode::kNone || !IsBlank(look) || !image.cursorVisible ||
        row != image.cursorRow || column != image.cursorColumn ||
        PenOfLook(look).background != pen_.background)
        return 0;
    const auto rowStart = static_cast<std::size_t>((row - 1) * kScreenColumns);
    int last = column;
    for (int c = column + 1; c <= kScreenColumns; ++c) {
        const std::size_t index = rowStart + static_cast<std::size_t>(c - 1);
        if (LookOf(image.cells[index]) != look) break;
        if (c == image.ticking.column && row == image.ticking.row) break;
        if (shown_[index] != look) last = c;
    }
    const int count = last - column + 1;
    const std::string erase = TerminalControls::With(controls_.eraseCharacters, count);
    if (erase.empty()) return 0;
    // Written: the blanks, or the blank and its repeat, and a way back of
    // at least a byte a cell up to four, else a column address.
    const std::size_t written = run == count && run > 1
                                    ? 1 + repeatTails_[static_cast<std::size_t>(run)].size()
                                    : static_cast<std::size_t>(count);
    const std::size_t back = count <= 4 ? static_cast<std::size_t>(count) : 4;
    return erase.size() < written + back ? count : 0;
}

// Leaves the pen in the colour of the cell under the cursor, the input's, so
// that the key typed next is its own bytes alone. Where the frame ended in
// blanks after attributes of their own, the foreground joins those.
void TerminalRenderer::LeavePenForInput(const ScreenImage& image, std::string& out) {
    if (image.cursorColumn < 1 || image.cursorColumn > kScreenColumns || image.cursorRow < 1 ||
        image.cursorRow > kScreenRows)
        return;
    // What is typed takes the colour of what stands before it (the prompt,
    // the keys typed so far), else of the cell it is typed into.
    const auto at =
        static_cast<std::size_t>((image.cursorRow - 1) * kScreenColumns + image.cursorColumn - 1);
    std::uint8_t attribute = image.cells[at].attribute;
    if (image.cursorColumn > 1 && !IsBlank(LookOf(image.cells[at - 1])))
        attribute = image.cells[at - 1].attribute;
    else if (IsBlank(LookOf(image.cells[at])))
        return;
    const Pen wanted = PenOf(attribute);
    if (!penKnown_ || pen_ == wanted) return;
    Pen blanks = pen_;
    blanks.foreground = wanted.foreground;
    const std::string& foreground = foregrounds_[static_cast<std::size_t>(wanted.foreground & 15)];
    if (blankAttributesEnd_ != std::string::npos && blanks == wanted &&
        wanted.foreground != kDefaultColour && IsAttributeSequence(foreground, 0)) {
        const std::size_t start = out.rfind('\033', blankAttributesEnd_ - 1);
        if (start != std::string::npos &&
            IsAttributeSequence(out.substr(start, blankAttributesEnd_ - start), 0)) {
            out.insert(blankAttributesEnd_ - 1, ";" + foreground.substr(2, foreground.size() - 3));
            pen_ = wanted;
            return;
        }
    }
    SetPen(wanted, false, out);
}

// Clears the screen in the background most of the image has, where the
// terminal erases in the current background; the cells then still to be
// drawn are those that differ from it.
void TerminalRenderer::ClearAll(const ScreenImage& image, std::string& out) {
    shown_.fill(kUnknown);
    shownValid_ = true;
    rowDrawn_.fill(false);
    if (controls_.clearScreen.empty()) return;
    // The terminal's own background unless it erases in the current one;
    // set either way, so that a terminal that does so unannounced erases in
    // the background taken for it.
    Pen pen;
    const bool erasesInColour = controls_.backColourErase && mode_ != ColourMode::kNone;
    if (erasesInColour && HasMargins()) {
        // The margins are most of what is cleared, and all of it that is
        // not drawn again.
        pen.background = marginPen_.background;
    } else if (erasesInColour) {
        std::array<int, 16> count{};
        for (const ScreenCell& cell : image.cells)
            ++count[static_cast<std::size_t>(PenOfLook(blankLooks_[cell.attribute]).background &
                                             15)];
        pen.background =
            static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
    }
    SetPen(pen, true, out);
    out += controls_.clearScreen;
    attributesEnd_ = std::string::npos;
    shown_.fill(BlankLook(Pen{kDefaultColour, pen_.background}));
    // The clear leaves the cursor in the terminal's top-left corner.
    const bool atScreen = originColumn_ == 0 && originRow_ == 0;
    cursorColumn_ = atScreen ? 1 : 0;
    cursorRow_ = atScreen ? 1 : 0;
    if (!HasMargins() || MarginsErased()) return;
    // The rows above and below the screen, then its sides.
    for (int row = 1 - originRow_; row <= terminalRows_ - originRow_; ++row) {
        if (row >= 1 && row <= kScreenRows) continue;
        PaintMargin(row, 1 - originColumn_, terminalColumns_ - originColumn_, out);
    }
    PaintSides(1, kScreenRows, out);
}

// The cells erased in the current background look like the margins.
bool TerminalRenderer::MarginsErased() const {
    return pen_.background == marginPen_.background && !pen_.reverse;
}

void TerminalRenderer::PaintSides(int firstRow, int lastRow, std::string& out) {
    for (int row = firstRow; row <= lastRow; ++row) {
        PaintMargin(row, 1 - originColumn_, 0, out);
        PaintMargin(row, kScreenColumns + 1, terminalColumns_ - originColumn_, out);
    }
}

// Blanks in the margins' look from column first to last of a row, in the
// screen's coordinates (outside it: below 1, or past 80 or 50).
void TerminalRenderer::PaintMargin(int row, int first, int last, std::string& out) {
    // The terminal's bottom-right cell would scroll a terminal that wraps
    // at once; it stays as the clearing left it.
    if (row + originRow_ == terminalRows_ && last + originColumn_ == terminalColumns_ &&
        controls_.autoMargins && !controls_.lateWrap && !marginsOff_)
        --last;
    if (first > last) return;
    SetPen(marginPen_, true, out);
    out += AddressOnTerminal(first, row);
    out.append(static_cast<std::size_t>(last - first + 1), ' ');
    attributesEnd_ = std::string::npos;
    cursorColumn_ = cursorRow_ = 0;
}

std::string TerminalRenderer::AddressOnTerminal(int column, int row) const {
    return TerminalControls::With(controls_.cursorAddress, row - 1 + originRow_,
                                  column - 1 + originColumn_);
}

void TerminalRenderer::Scroll(const ScreenImage& image, std::string& out) {
    const int first = image.scroll.firstRow;
    const int last = image.scroll.lastRow;
    if (first < 1 || last > kScreenRows || first >= last) return;
    const int lines = std::min(image.scroll.lines, last - first + 1);
    const bool region = !controls_.scrollRegion.empty() &&
                        (!controls_.scrollUp.empty() || !controls_.scrollUpBy.empty() ||
                         !controls_.deleteLine.empty() || !controls_.deleteLines.empty());
    const bool deleteInsert = (!controls_.deleteLine.empty() || !controls_.deleteLines.empty()) &&
                              (!controls_.insertLine.empty() || !controls_.insertLines.empty());
    if (!region && !deleteInsert) return;  // the rows are rewritten instead

    // The rows that come in are erased ones: in the background the new
    // bottom row ends in, where the terminal erases in the current one.
    const ScreenCell corner =
        image.cells[static_cast<std::size_t>((last - 1) * kScreenColumns + kScreenColumns - 1)];
    Pen wanted;
    bool blank = true;
    if (controls_.backColourErase && mode_ != ColourMode::kNone) {
        wanted.background = PenOf(corner.attribute).background;
        // Where the new bottom row's text is what comes next (nothing
        // above the band changed), its colour is set with the background.
        bool above = true;
        for (int row = 1; row < first && above; ++row) {
            const auto start = static_cast<std::ptrdiff_t>((row - 1) * kScreenColumns);
            above = rowDrawn_[static_cast<std::size_t>(row - 1)] &&
                    std::memcmp(&*(image.cells.begin() + start), &*(drawnCells_.begin() + start),
                                kRowBytes) == 0;
        }
        for (int column = 1; column <= kScreenColumns && above; ++column) {
            const Look look = LookOf(
                image.cells[static_cast<std::size_t>((last - 1) * kScreenColumns + column - 1)]);
            if (IsBlank(look)) continue;
            if (PenOfLook(look).background == wanted.background) {
                wanted = PenOfLook(look);
                blank = false;
            }
            break;
        }
    }
    SetPen(wanted, blank, out);
    const Look erased = BlankLook(Pen{kDefaultColour, pen_.background});

    auto repeated = [&](const std::string& one, const std::string& many) {
        std::string once;
        for (int i = 0; i < lines; ++i) once += one;
        const std::string parametrised = TerminalControls::With(many, lines);
        if (one.empty()) return parametrised;
        return parametrised.empty() || once.size() <= parametrised.size() ? once : parametrised;
    };

    if (region) {
        if (regionTop_ != first || regionBottom_ != last) {
            out += TerminalControls::With(controls_.scrollRegion, first - 1 + originRow_,
                                          last - 1 + originRow_);
            regionSet_ = true;
            regionTop_ = first;
            regionBottom_ = last;
            cursorColumn_ = cursorRow_ = 0;  // where csr leaves it is not said
        }
        const std::string index = repeated(controls_.scrollUp, controls_.scrollUpBy);
        if (!index.empty()) {
            // An index at the region's bottom row scrolls it; the column stays.
            MoveTo(cursorRow_ == last ? cursorColumn_ : 1, last, image.cells, out);
            out += index;
        } else {
            MoveTo(1, first, image.cells, out);
            out += repeated(controls_.deleteLine, controls_.deleteLines);
            cursorColumn_ = cursorRow_ = 0;
        }
        if (!marginsOff_ && !controls_.lateWrap) {
            // A write to the last column of the region's bottom row would
            // scroll it again: the region goes back to the whole screen.
            out += TerminalControls::With(controls_.scrollRegion, 0, terminalRows_ - 1);
            regionTop_ = 1;
            regionBottom_ = terminalRows_;
            cursorColumn_ = cursorRow_ = 0;
        }
    } else {
        // The rows below the band move up with it and back down again.
        MoveTo(1, first, image.cells, out);
        out += repeated(controls_.deleteLine, controls_.deleteLines);
        cursorColumn_ = cursorRow_ = 0;
        MoveTo(1, last - lines + 1, image.cells, out);
        out += repeated(controls_.insertLine, controls_.insertLines);
        cursorColumn_ = cursorRow_ = 0;
    }
    attributesEnd_ = std::string::npos;
    ShiftShown(first, last, lines, erased);
    // The rows came in erased across the whole terminal, its sides too.
    if (terminalColumns_ > kScreenColumns && !MarginsErased())
        PaintSides(last - lines + 1, last, out);
}

void TerminalRenderer::ShiftShown(int firstRow, int lastRow, int lines, Look erased) {
    const auto rowStart = [](int row) {
        return static_cast<std::ptrdiff_t>((row - 1) * kScreenColumns);
    };
    std::copy(shown_.begin() + rowStart(firstRow + lines), shown_.begin() + rowStart(lastRow + 1),
              shown_.begin() + rowStart(firstRow));
    std::fill(shown_.begin() + rowStart(lastRow - lines + 1),
              shown_.begin() + rowStart(lastRow + 1), erased);
    std::copy(drawnCells_.begin() + rowStart(firstRow + lines),
              drawnCells_.begin() + rowStart(lastRow + 1),
              drawnCells_.begin() + rowStart(firstRow));
    const auto rows = rowDrawn_.begin();  // row r at r - 1
    std::copy(rows + (firstRow + lines - 1), rows + lastRow, rows + (firstRow - 1));
    std::fill(rows + (lastRow - lines), rows + lastRow, false);
}

// Sets the terminal's attributes for a cell drawn with wanted; for a blank
// only the background and reverse video count, and the rest stays as it is.
void TerminalRenderer::SetPen(Pen wanted, bool blank, std::string& out) {
    if (blank && penKnown_) {
        wanted.foreground = pen_.foreground;
        wanted.bold = pen_.bold;
        wanted.blink = pen_.blink;
    }
    if (penKnown_ && pen_ == wanted) return;
    const bool boldOff = pen_.bold && !wanted.bold;
    const bool blinkOff = pen_.blink && !wanted.blink;
    const bool reverseOff = pen_.reverse && !wanted.reverse;
    const bool reset = !penKnown_ || (boldOff && boldOff_.empty()) ||
                       (blinkOff && blinkOff_.empty()) || (reverseOff && reverseOff_.empty()) ||
                       (wanted.foreground == kDefaultColour && pen_.foreground != kDefaultColour) ||
                       (wanted.background == kDefaultColour && pen_.background != kDefaultColour);
    if (!reset) {
        // One attribute off, the colours kept.
        if (boldOff) AppendAttributes(boldOff_, out);
        if (blinkOff) AppendAttributes(blinkOff_, out);
        if (reverseOff) AppendAttributes(reverseOff_, out);
        pen_.bold = pen_.bold && !boldOff;
        pen_.blink = pen_.blink && !blinkOff;
        pen_.reverse = pen_.reverse && !reverseOff;
    }
    if (reset) {
        AppendAttributes(controls_.attributesOff, out);
        pen_ = Pen{};
        penKnown_ = true;
        if (blank) {
            wanted.foreground = kDefaultColour;
            wanted.bold = wanted.blink = false;
        }
    }
    if (wanted.bold && !pen_.bold) AppendAttributes(controls_.bold, out);
    if (wanted.blink && !pen_.blink) AppendAttributes(controls_.blink, out);
    if (wanted.reverse && !pen_.reverse) AppendAttributes(controls_.reverse, out);
    if (wanted.foreground != pen_.foreground && wanted.foreground != kDefaultColour)
        AppendAttributes(foregrounds_[static_cast<std::size_t>(wanted.foreground & 15)], out);
    if (wanted.background != pen_.background && wanted.background != kDefaultColour)
        AppendAttributes(backgrounds_[static_cast<std::size_t>(wanted.background & 15)], out);
    pen_ = wanted;
}

// Appends an attribute sequence; two ECMA-48 ones in a row become one
// ("ESC[35m" after "ESC[1m" gives "ESC[1;35m").
void TerminalRenderer::AppendAttributes(const std::string& sequence, std::string& out) {
    if (sequence.empty()) return;
    const bool plain = IsAttributeSequence(sequence, 0);
    if (plain && attributesEnd_ == out.size()) {
        const std::size_t start = out.rfind('\033');
        if (start != std::string::npos && IsAttributeSequence(out, start)) {
            std::string before = out.substr(start + 2, out.size() - start - 3);
            if (before.empty()) before = "0";
            out.resize(start);
            out += "\033[" + before + ";" + sequence.substr(2);
            attributesEnd_ = out.size();
            return;
        }
    }
    out += sequence;
    attributesEnd_ = plain ? out.size() : std::string::npos;
}

// Moves the cursor to (column, row) by the shortest means the terminal has:
// an absolute address, a column or row address, relative moves, the saved
// cursor, or writing again the cells on the way when they show what they
// should and take the current attributes.
void TerminalRenderer::MoveTo(int column, int row, const ScreenCells& cells, std::string& out) {
    if (column == cursorColumn_ && row == cursorRow_) return;
    std::string best = AddressOnTerminal(column, row);
    std::string again;  // the cells on the way, written again
    auto consider = [&best](std::string candidate) {
        if (!candidate.empty() && candidate.size() < best.size()) best = std::move(candidate);
    };
    auto times = [](const std::string& one, int count) {
        std::string text;
        if (!one.empty())
            for (int i = 0; i < count; ++i) text += one;
        return text;
    };
    if (column + originColumn_ == 1 && row + originRow_ == 1) consider(controls_.cursorHome);
    const bool known = cursorColumn_ != 0 && cursorRow_ != 0;
    if (known && row == cursorRow_) {
        consider(TerminalControls::With(controls_.columnAddress, column - 1 + originColumn_));
        if (column > cursorColumn_) {
            const int by = column - cursorColumn_;
            consider(TerminalControls::With(controls_.cursorRightBy, by));
            if (by <= 4) consider(times(controls_.cursorRight, by));
            // The cells on the way, written again as they are.
            bool same = by <= 8;
            for (int c = cursorColumn_; same && c < column; ++c) {
                const auto index = static_cast<std::size_t>((row - 1) * kScreenColumns + c - 1);
                const Look look = shown_[index];
                const bool fits = look != kUnknown && look == LookOf(cells[index]) &&
                                  (IsBlank(look) ? PenOfLook(look).background == pen_.background &&
                                                       PenOfLook(look).reverse == pen_.reverse
                                                 : PenOfLook(look) == pen_);
                if (!fits || !penKnown_) {
                    same = false;
                    break;
                }
                const Glyph& glyph = glyphs_[cells[index].character];
                again.append(glyph.bytes.data(), glyph.size);
            }
            if (same) consider(again);
        } else {
            const int by = cursorColumn_ - column;
            consider(TerminalControls::With(controls_.cursorLeftBy, by));
            if (by <= 4) consider(times(controls_.cursorLeft, by));
            if (column + originColumn_ == 1) consider(controls_.carriageReturn);
        }
    }
    // A move up or down in the column: cuu and cud stop at the scroll
    // region's margins, and some terminals' cursor-up is a reverse index,
    // which scrolls down at the region's top; so they are used only where
    // the region is known and the move does not cross a margin.
    std::string vertical;
    if (known && row != cursorRow_ && regionTop_ != 0) {
        const bool up = row < cursorRow_;
        const bool clear = up ? row >= regionTop_ || cursorRow_ < regionTop_
                              : row <= regionBottom_ || cursorRow_ > regionBottom_;
        if (clear && up) {
            vertical = TerminalControls::With(controls_.cursorUpBy, cursorRow_ - row);
            const std::string ups = times(controls_.cursorUp, cursorRow_ - row);
            if (cursorRow_ - row <= 2 && !ups.empty() &&
                (vertical.empty() || ups.size() < vertical.size()))
                vertical = ups;
        } else if (clear) {
            vertical = TerminalControls::With(controls_.cursorDownBy, row - cursorRow_);
        }
    }
    if (known && column == cursorColumn_) {
        consider(TerminalControls::With(controls_.rowAddress, row - 1 + originRow_));
        consider(vertical);
    }
    // To the first column of another row: a carriage return and the move;
    // across a margin of the scroll region, where the move would stop, a
    // carriage return and the row's address.
    if (known && row != cursorRow_ && column + originColumn_ == 1 &&
        !controls_.carriageReturn.empty()) {
        if (!vertical.empty()) {
            consider(controls_.carriageReturn + vertical);
        } else if (regionTop_ != 0) {
            const std::string address =
                TerminalControls::With(controls_.rowAddress, row - 1 + originRow_);
            if (!address.empty()) consider(controls_.carriageReturn + address);
        }
    }
    // The saved cursor, when restoring it leaves the attributes and the
    // cursor's visibility as they are, whether or not the terminal saved
    // them with it (DEC terminals save the attributes, some emulators the
    // visibility too).
    if (savedRow_ == row && penKnown_ && savedPen_ == pen_ && cursorVisible_ != -1 &&
        savedVisible_ == cursorVisible_ && savedColumn_ >= column && savedColumn_ - column <= 4) {
        std::string back = controls_.restoreCursor;
        back += times(controls_.cursorLeft, savedColumn_ - column);
        if (!back.empty() && back.size() < best.size()) best = std::move(back);
    }
    // Either may depend on the pen: nothing is to be slipped in before them.
    if (best == again ||
        (!controls_.restoreCursor.empty() && best.starts_with(controls_.restoreCursor)))
        blankAttributesEnd_ = std::string::npos;
    out += best;
    if (!best.empty()) attributesEnd_ = std::string::npos;
    cursorColumn_ = column;
    cursorRow_ = row;
}

void TerminalRenderer::PutGlyph(int column, int row, Look look, std::uint8_t character,
                                std::string& out) {
    // A blank shows as a space: a character in its own background
    // colour, on a terminal without colours, too.
    const Glyph& glyph = glyphs_[IsBlank(look) ? std::uint8_t{' '} : character];
    out.append(glyph.bytes.data(), glyph.size);
    attributesEnd_ = std::string::npos;
    shown_[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)] = look;
    // After the terminal's last column with auto margins off the cursor
    // stays on it; otherwise it waits to wrap, or stays, or has wrapped:
    // terminals differ, so it is taken as unknown.
    if (column < kScreenColumns) {
        cursorColumn_ = column + 1;
    } else if (marginsOff_ && column + originColumn_ == terminalColumns_) {
        cursorColumn_ = column;
        cursorRow_ = row;
    } else {
        cursorColumn_ = cursorRow_ = 0;
    }
}

void TerminalRenderer::ShowCursor(bool visible, std::string& out) {
    const int wanted = visible ? 1 : 0;
    if (cursorVisible_ == wanted) return;
    // Once the cursor has been made normal, showing it again needs only
    // the part of cnorm that civis undoes.
    const std::string& control = !visible ? controls_.cursorInvisible
                                 : cursorMadeNormal_ && !cursorShownAgain_.empty()
                                     ? cursorShownAgain_
                                     : controls_.cursorNormal;
    if (visible) cursorMadeNormal_ = true;
    out += control;
    if (!control.empty()) attributesEnd_ = std::string::npos;
    cursorVisible_ = wanted;
}

}  // namespace vartomel

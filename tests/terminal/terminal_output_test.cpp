// The terminal output layer against a terminal emulator (libvterm): every
// frame it sends, on every kind of terminal description, must leave the
// emulator showing exactly the presented cells, and the small updates of the
// game (a typed key, a second of the clock, a scrolled message line) must
// cost only the bytes they change.

#include "terminal/terminal_output.hpp"

#include <gtest/gtest.h>
#include <vterm.h>

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>
#undef columns
#undef lines

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp852.hpp"
#include "web/xterm_js_controls.hpp"

namespace vartomel {
namespace {

// The palette index a terminal shows for a PC colour: the PC counts blue as
// 1 and red as 4, the ANSI palette the other way round.
int AnsiIndex(int pcColour) {
    static constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kAnsiOfPc[pcColour & 7] + (pcColour & 8);
}

// A terminal emulated in memory, 80x50 unless resized.
class Emulator {
  public:
    Emulator() : vterm_(vterm_new(kScreenRows, kScreenColumns), vterm_free) {
        vterm_set_utf8(vterm_.get(), 1);
        screen_ = vterm_obtain_screen(vterm_.get());
        static const VTermScreenCallbacks callbacks = {
            nullptr, nullptr, nullptr, &Emulator::SetTermProp, nullptr, nullptr, nullptr, nullptr,
        };
        vterm_screen_set_callbacks(screen_, &callbacks, this);
        vterm_screen_enable_altscreen(screen_, 1);
        vterm_screen_reset(screen_, 1);
    }

    void Feed(const std::string& bytes) {
        vterm_input_write(vterm_.get(), bytes.data(), bytes.size());
    }
    bool CursorVisible() const { return cursorVisible_; }

    // A larger terminal shows the screen centred: the screen's cells start
    // after these many cells.
    void Resize(int columns, int rows) {
        columns_ = columns;
        rows_ = rows;
        vterm_set_size(vterm_.get(), rows, columns);
        originColumn_ = std::max(0, (columns - kScreenColumns) / 2);
        originRow_ = std::max(0, (rows - kScreenRows) / 2);
    }

    // Where the emulator differs from what image shows in mode, and where
    // the cells around it are not blanks in the screen's background (black,
    // or the terminal's own without colours); empty when it shows exactly
    // that. A terminal that cannot hide its cursor shows it all the same.
    std::string Differences(const ScreenImage& image, ColourMode mode,
                            bool canHideCursor = true) const {
        std::ostringstream problems;
        int reported = 0;
        for (int row = 1 - originRow_; row <= rows_ - originRow_ && reported < 5; ++row) {
            for (int column = 1 - originColumn_; column <= columns_ - originColumn_ && reported < 5;
                 ++column) {
                const bool inside =
                    row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns;
                const std::string problem =
                    inside ? CellDifference(image.cells[static_cast<std::size_t>(
                                                (row - 1) * kScreenColumns + column - 1)],
                                            column, row, mode)
                           : CellDifference(ScreenCell{' ', 0x07}, column, row, mode);
                if (problem.empty()) continue;
                problems << "cell (" << column << ", " << row << ")"
                         << (inside ? "" : " around the screen") << ": " << problem << "\n";
                ++reported;
            }
        }
        if (cursorVisible_ != (image.cursorVisible || !canHideCursor))
            problems << "the cursor is " << (cursorVisible_ ? "shown" : "hidden") << "\n";
        VTermPos cursor{};
        vterm_state_get_cursorpos(vterm_obtain_state(vterm_.get()), &cursor);
        if (image.cursorVisible && (cursor.col + 1 - originColumn_ != image.cursorColumn ||
                                    cursor.row + 1 - originRow_ != image.cursorRow))
            problems << "the cursor is at (" << cursor.col + 1 - originColumn_ << ", "
                     << cursor.row + 1 - originRow_ << ")\n";
        return problems.str();
    }

  private:
    static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
        if (prop == VTERM_PROP_CURSORVISIBLE)
            static_cast<Emulator*>(user)->cursorVisible_ = value->boolean != 0;
        return 1;
    }

    static int IndexOf(const VTermColor& colour, bool foreground) {
        if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
            return -1;
        return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -2;
    }

    std::string CellDifference(ScreenCell expected, int column, int row, ColourMode mode) const {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1 + originRow_, column - 1 + originColumn_},
                              &cell);
        const int foreground = expected.attribute & 0x0F;
        const int background = (expected.attribute >> 4) & 0x07;
        char32_t glyph = Cp852Glyph(expected.character);
        int wantForeground = AnsiIndex(foreground), wantBackground = AnsiIndex(background);
        bool wantBold = false, wantReverse = false;
        if (mode == ColourMode::kEight) {
            wantForeground = AnsiIndex(foreground & 7);
            wantBold = (foreground & 8) != 0;
        } else if (mode == ColourMode::kNone) {
            wantForeground = wantBackground = -1;
            wantBold = (foreground & 8) != 0;
            wantReverse = background != 0;
            if (foreground == background) glyph = U' ';
        }
        const char32_t shown = cell.chars[0] == 0 ? U' ' : cell.chars[0];
        std::ostringstream problem;
        if (shown != glyph) {
            problem << "U+" << std::hex << static_cast<std::uint32_t>(shown) << " instead of U+"
                    << static_cast<std::uint32_t>(glyph);
        } else if (IndexOf(cell.bg, false) != wantBackground) {
            problem << "background " << IndexOf(cell.bg, false) << " instead of " << wantBackground;
        } else if ((cell.attrs.reverse != 0) != wantReverse) {
            problem << (wantReverse ? "not reversed" : "reversed");
        } else if (glyph != U' ' && IndexOf(cell.fg, true) != wantForeground) {
            problem << "foreground " << IndexOf(cell.fg, true) << " instead of " << wantForeground;
        } else if (glyph != U' ' && (cell.attrs.bold != 0) != wantBold) {
            problem << (wantBold ? "not bold" : "bold");
        } else if (glyph != U' ' && (cell.attrs.blink != 0) != ((expected.attribute & 0x80) != 0)) {
            problem << "blinking wrong";
        }
        return problem.str();
    }

    std::unique_ptr<VTerm, void (*)(VTerm*)> vterm_;
    VTermScreen* screen_ = nullptr;
    bool cursorVisible_ = true;
    int columns_ = kScreenColumns;
    int rows_ = kScreenRows;
    int originColumn_ = 0;
    int originRow_ = 0;
};

// The screen a test builds up frame by frame, as the game's model does.
struct Model {
    ScreenCells cells{};
    int cursorColumn = 1, cursorRow = 1;
    bool cursorVisible = false;
    RowScroll scroll{};

    Model() { cells.fill(ScreenCell{' ', 0x07}); }
    ScreenCell& At(int column, int row) {
        return cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
    }
    void Write(int column, int row, std::string_view text, std::uint8_t attribute) {
        for (const char c : text)
            if (column <= kScreenColumns)
                At(column++, row) = ScreenCell{static_cast<std::uint8_t>(c), attribute};
    }
    // The message panel's move: rows 4-42 up a line, the new one at row 42.
    void ScrollBand(std::string_view line) {
        for (int row = 4; row < 42; ++row)
            for (int column = 1; column <= kScreenColumns; ++column)
                At(column, row) = At(column, row + 1);
        for (int column = 1; column <= kScreenColumns; ++column)
            At(column, 42) = ScreenCell{' ', 0x0F};
        Write(1, 42, line, 0x0F);
        scroll = scroll.lines == 0 ? RowScroll{4, 42, 1}
                                   : RowScroll{4, 42, std::min(scroll.lines + 1, 39)};
    }
    CellPlace ticking{};

    ScreenImage Image() const {
        return {cells, cursorColumn, cursorRow, cursorVisible, scroll, ticking};
    }
};

// A screen shaped like the game's: framed panels in grey, a black message
// band, the input line, a status line and the block in the corner.
Model GameLikeScreen() {
    Model m;
    for (int row = 1; row <= 50; ++row) m.Write(1, row, std::string(80, ' '), 0x70);
    m.Write(1, 1, "\xC9\xCD\xCD\xCD Titul \xCD\xCD\xCD\xBB", 0x70);
    m.Write(19, 2, "Cekam na rozkazy.", 0x78);
    m.Write(71, 2, "00:00:00", 0x70);
    for (int row = 4; row <= 42; ++row) m.Write(1, row, std::string(80, ' '), 0x0F);
    m.Write(1, 43, ">>", 0x75);
    m.Write(1, 50, "F1-Help F2-Save \x9F\xA7", 0x78);
    m.Write(19, 2, "Blik", 0x84);
    m.At(80, 50) = ScreenCell{0xDB, 0x07};
    m.At(40, 45) = ScreenCell{'x', 0x77};  // text in its own background
    m.cursorColumn = 3;
    m.cursorRow = 43;
    m.cursorVisible = true;
    return m;
}

struct TerminalCase {
    const char* name;
    const char* type;
    // What the case takes away from the description, to stand for a
    // terminal that lacks it.
    std::function<void(TerminalControls&)> without;
};

void PrintTo(const TerminalCase& c, std::ostream* out) {
    *out << c.name;
}

const TerminalCase kTerminals[] = {
    {"Xterm256", "xterm-256color", [](TerminalControls&) {}},
    {"XtermEightColours", "xterm", [](TerminalControls&) {}},
    {"Vt100NoColours", "vt100", [](TerminalControls&) {}},
    {"NoScrollRegion", "xterm-256color", [](TerminalControls& c) { c.scrollRegion.clear(); }},
    {"NoScrollingAtAll", "xterm-256color",
     [](TerminalControls& c) {
         c.scrollRegion.clear();
         c.deleteLine.clear();
         c.deleteLines.clear();
         c.insertLine.clear();
         c.insertLines.clear();
     }},
    {"RegionWithDeleteLineOnly", "xterm-256color",
     [](TerminalControls& c) {
         c.scrollUp.clear();
         c.scrollUpBy.clear();
     }},
    {"NoBackgroundErase", "xterm-256color", [](TerminalControls& c) { c.backColourErase = false; }},
    {"NoSavedCursorNoRelativeMoves", "xterm-256color",
     [](TerminalControls& c) {
         c.saveCursor.clear();
         c.restoreCursor.clear();
         c.columnAddress.clear();
         c.rowAddress.clear();
         c.cursorRightBy.clear();
         c.cursorLeftBy.clear();
         c.cursorUpBy.clear();
         c.cursorDownBy.clear();
     }},
    {"MarginsStayOn", "xterm-256color", [](TerminalControls& c) { c.autoMarginsOff.clear(); }},
    // The web page's emulator, by its built-in table (no type).
    {"XtermJsPage", nullptr, [](TerminalControls&) {}},
};

class TerminalOutput : public ::testing::TestWithParam<TerminalCase> {
  protected:
    void SetUp() override {
        controls_ = GetParam().type != nullptr ? TerminalControls::FromTerminfo(GetParam().type)
                                               : XtermJsControls();
        GetParam().without(controls_);
        mode_ = ColourModeOf(controls_);
        renderer_ = std::make_unique<TerminalRenderer>(controls_, mode_, MakeGlyphTable(false));
        emulator_.Feed(renderer_->EnterBytes());
    }

    // Renders the model, feeds the bytes to the emulator and forgets the
    // model's scroll; the bytes sent.
    std::string Show(Model& model) {
        std::string out;
        renderer_->Render(model.Image(), out);
        emulator_.Feed(out);
        model.scroll = {};
        return out;
    }

    ::testing::AssertionResult PlayFrames(Model& model, int frames);

    ::testing::AssertionResult ShowsExactly(const Model& model) {
        const std::string problems =
            emulator_.Differences(model.Image(), mode_, !controls_.cursorInvisible.empty());
        if (problems.empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << problems;
    }

    TerminalControls controls_;
    ColourMode mode_ = ColourMode::kNone;
    std::unique_ptr<TerminalRenderer> renderer_;
    Emulator emulator_;
};

// A run of frames such as a game makes: message lines scrolling in (the
// same ones over and over, as when looking around again and again), a clock,
// typing, the cursor coming and going, a scroll hint that says more than the
// cells show, a redraw of everything.
::testing::AssertionResult TerminalOutput::PlayFrames(Model& model, int frames) {
    Show(model);
    if (auto shown = ShowsExactly(model); !shown) return shown << "first frame";
    std::uint32_t seed = 7;
    auto next = [&seed](std::uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    const std::string lines[] = {"Radek 1 popisu lesni mytiny.", "Radek 2 popisu.",
                                 std::string(80, '-'), "", std::string(79, 'w') + "!"};
    for (int frame = 1; frame <= frames; ++frame) {
        switch (next(8)) {
            case 0:
            case 1:
            case 2:
                model.ScrollBand(lines[next(5)]);
                if (next(4) == 0) model.ScrollBand(lines[next(5)]);  // two lines in one frame
                break;
            case 3: {
                const std::string digits = std::to_string(10 + frame % 90);
                model.Write(77, 2, digits, 0x70);
                break;
            }
            case 4:
                model.Write(model.cursorColumn, 43, std::string(1, "abc\x9F"[next(4)]), 0x75);
                model.cursorColumn = model.cursorColumn % 78 + 1;
                break;
            case 5:
                model.cursorVisible = !model.cursorVisible;
                model.Write(19, 2,
                            next(2) == 0 ? "Sorry, ale tohle nechapu." : "Cekam na rozkazy.  ",
                            next(2) == 0 ? 0x74 : 0xF4);
                break;
            case 6:
                // A hint without the move: the cells tell the truth.
                model.scroll = RowScroll{4, 42, 1};
                model.At(1 + static_cast<int>(next(80)), 1 + static_cast<int>(next(50))) =
                    ScreenCell{static_cast<std::uint8_t>('A' + next(26)),
                               static_cast<std::uint8_t>(next(256))};
                break;
            case 7:
                if (next(4) == 0) renderer_->Invalidate();
                model.At(80, 50) = ScreenCell{static_cast<std::uint8_t>(next(256)), 0x1E};
                break;
        }
        const std::string sent = Show(model);
        if (auto shown = ShowsExactly(model); !shown)
            return shown << "frame " << frame << ", sent " << ::testing::PrintToString(sent);
    }
    return ::testing::AssertionSuccess();
}

TEST_P(TerminalOutput, EveryFrameLeavesTheTerminalShowingTheScreen) {
    Model model = GameLikeScreen();
    EXPECT_TRUE(PlayFrames(model, 200));
}

// In a larger terminal the screen stands in the middle, with blanks in its
// background around it, through every kind of frame and each resize (after
// which the console draws everything anew).
TEST_P(TerminalOutput, ALargerTerminalShowsTheScreenCentred) {
    Model model = GameLikeScreen();
    for (const auto& [columns, rows] :
         {std::pair{121, 61}, {100, 55}, {80, 51}, {81, 50}, {120, 60}}) {
        emulator_.Resize(columns, rows);
        renderer_->SetTerminalSize(columns, rows);
        renderer_->Invalidate();
        EXPECT_TRUE(PlayFrames(model, 60)) << columns << "x" << rows;
    }
}

// The scroll region is shared with the normal screen: leaving puts back the
// whole screen, and the cursor is shown again.
TEST_P(TerminalOutput, LeavingPutsBackTheWholeScreenAndTheCursor) {
    Model model = GameLikeScreen();
    model.cursorVisible = false;
    Show(model);
    model.ScrollBand("jedna");
    Show(model);
    const std::string leave = renderer_->LeaveBytes();
    if (!controls_.scrollRegion.empty()) {
        EXPECT_NE(leave.find(TerminalControls::With(controls_.scrollRegion, 0, kScreenRows - 1)),
                  std::string::npos);
    }
    emulator_.Feed(leave);
    if (!controls_.cursorNormal.empty()) {
        EXPECT_TRUE(emulator_.CursorVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalOutput, ::testing::ValuesIn(kTerminals),
                         [](const ::testing::TestParamInfo<TerminalCase>& param) {
                             return std::string(param.param.name);
                         });

// The small updates on xterm-256color, byte for byte.
class SmallUpdates : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer_ =
            std::make_unique<TerminalRenderer>(TerminalControls::FromTerminfo("xterm-256color"),
                                               ColourMode::kSixteen, MakeGlyphTable(false));
        renderer_->EnterBytes();
        model_ = GameLikeScreen();
        Show();
    }
    std::string Show() {
        std::string out;
        renderer_->Render(model_.Image(), out);
        emulator_.Feed(out);
        model_.scroll = {};
        return out;
    }

    std::unique_ptr<TerminalRenderer> renderer_;
    Emulator emulator_;
    Model model_;
};

TEST_F(SmallUpdates, ATypedCharacterCostsItsOwnBytesWhenTheCursorIsThere) {
    // The first key sets the input colour.
    model_.Write(3, 43, "a", 0x75);
    model_.cursorColumn = 4;
    Show();
    const struct {
        const char* typed;
        std::uint8_t character;
        const char* sent;
    } keys[] = {{"b", 'b', "b"}, {"č", 0x9F, "\xC4\x8D"}, {"space", ' ', " "}};
    for (const auto& key : keys) {
        model_.At(model_.cursorColumn, 43) = ScreenCell{key.character, 0x75};
        ++model_.cursorColumn;
        EXPECT_EQ(Show(), key.sent) << key.typed;
    }
    EXPECT_EQ(emulator_.Differences(model_.Image(), ColourMode::kSixteen), "");
}

TEST_F(SmallUpdates, AClockSecondSendsTheJumpTheChangedDigitsAndTheWayBack) {
    // Without a hint the place is saved at the second second that changes
    // it first, and restored to from the third on; named as the ticking
    // cell, it is saved at the first and restored to from the second on.
    for (const CellPlace ticking : {CellPlace{}, CellPlace{78, 2}}) {
        SCOPED_TRACE(ticking.column);
        SetUp();
        model_.ticking = ticking;
        std::vector<std::string> sent;
        for (const char* clock : {"00:00:01", "00:00:02", "00:00:03", "00:00:04", "00:00:10"}) {
            model_.Write(71, 2, clock, 0x70);
            sent.push_back(Show());
        }
        const std::size_t firstRestored = ticking.column == 0 ? 2 : 1;
        for (std::size_t second = 0; second < firstRestored; ++second)
            EXPECT_EQ(sent[second].find("\0338"), std::string::npos) << second;
        EXPECT_EQ(sent[firstRestored - 1].find("\0337"), sent[firstRestored - 1].size() - 10);
        EXPECT_EQ(sent[firstRestored], "\0338" + std::to_string(firstRestored + 1) + "\033[43;3H");
        EXPECT_EQ(sent[3],
                  "\0338"
                  "4\033[43;3H");
        EXPECT_EQ(sent[4],
                  "\0338\b"
                  "10\033[43;3H");
        EXPECT_EQ(emulator_.Differences(model_.Image(), ColourMode::kSixteen), "");
    }
}

TEST_F(SmallUpdates, AScrolledLineCostsItsTextAndAFewBytes) {
    model_.cursorVisible = false;
    Show();
    const std::string text = "Radek 1 popisu lesni mytiny.";
    // The first line also sets the scroll region, once.
    model_.ScrollBand(text);
    Show();
    for (int look = 0; look < 8; ++look) {
        for (const std::string& line : {std::string(80, '-'), std::string(), text}) {
            model_.ScrollBand(line);
            const std::string sent = Show();
            EXPECT_LE(static_cast<double>(sent.size()), 1.2 * static_cast<double>(line.size()) + 10)
                << "look " << look << ": " << sent;
        }
    }
    EXPECT_EQ(emulator_.Differences(model_.Image(), ColourMode::kSixteen), "");
}

// With auto margins off the cursor stays in the last column: the empty line
// after the separator comes in with the index alone.
TEST_F(SmallUpdates, TheLineAfterAFullOneScrollsInWithOneByte) {
    model_.cursorVisible = false;
    Show();
    model_.ScrollBand("jedna");  // sets the scroll region
    Show();
    model_.ScrollBand(std::string(80, '-'));
    Show();
    model_.ScrollBand("");
    EXPECT_EQ(Show(), "\n");
    EXPECT_EQ(emulator_.Differences(model_.Image(), ColourMode::kSixteen), "");
}

// A blinking prompt that gives way to a plain text turns blinking off alone,
// keeping the colours, instead of resetting every attribute.
TEST_F(SmallUpdates, BlinkingGoesOffAlone) {
    model_.Write(19, 2, "Zmackni klavesu.", 0xF4);
    Show();
    model_.Write(19, 2, "Cekam na rozkazy", 0x78);
    const std::string sent = Show();
    EXPECT_EQ(sent.find("\033(B"), std::string::npos) << sent;
    EXPECT_NE(sent.find("\033[25;90m"), std::string::npos) << sent;
    EXPECT_EQ(emulator_.Differences(model_.Image(), ColourMode::kSixteen), "");
}

// A run of the same cell is the cell and one repeat where the terminal has
// rep, and the cells one by one where it has not; the screen is the same.
TEST(TerminalRuns, ARunOfTheSameCellIsOneRepeatWhereTheTerminalHasIt) {
    for (const bool repeat : {true, false}) {
        SCOPED_TRACE(repeat);
        TerminalControls controls = TerminalControls::FromTerminfo("xterm-256color");
        if (!repeat) controls.repeatLast.clear();
        TerminalRenderer renderer(controls, ColourMode::kSixteen, MakeGlyphTable(false));
        Emulator emulator;
        emulator.Feed(renderer.EnterBytes());
        Model model = GameLikeScreen();
        model.ticking = CellPlace{78, 2};
        std::string sent;
        renderer.Render(model.Image(), sent);
        emulator.Feed(sent);
        model.scroll = {};
        model.ScrollBand("jedna");  // sets the scroll region
        renderer.Render(model.Image(), sent);
        emulator.Feed(sent);
        model.scroll = {};
        model.ScrollBand(std::string(80, '-'));
        sent.clear();
        renderer.Render(model.Image(), sent);
        emulator.Feed(sent);
        if (repeat) {
            EXPECT_LE(sent.size(), 24u) << sent;
            EXPECT_NE(sent.find("-\033[77b"), std::string::npos) << sent;
        } else {
            EXPECT_NE(sent.find(std::string(80, '-')), std::string::npos) << sent;
        }
        EXPECT_EQ(emulator.Differences(model.Image(), ColourMode::kSixteen), "");
    }
}

// A redraw that ends on the input line leaves the input's colour set: the
// key typed next is its own bytes.
TEST_F(SmallUpdates, TheFirstKeyAfterARedrawIsItsOwnBytes) {
    // As the game names it, which keeps the saved cursor at the clock.
    model_.ticking = CellPlace{78, 2};
    model_.Write(3, 43, "abc", 0x75);
    model_.cursorColumn = 6;
    Show();
    model_.cursorVisible = false;
    model_.ScrollBand("Radek 1 popisu lesni mytiny.");
    model_.Write(45, 46, "Lano", 0x70);
    Show();
    model_.Write(3, 43, "   ", 0x70);
    model_.cursorColumn = 3;
    model_.cursorVisible = true;
    Show();
    model_.Write(3, 43, "d", 0x75);
    model_.cursorColumn = 4;
    EXPECT_EQ(Show(), "d");
    EXPECT_EQ(emulator_.Differences(model_.Image(), ColourMode::kSixteen), "");
}

// The renderer fills the simple parameterised strings itself; they must come
// out as terminfo's own interpreter fills them.
TEST(TerminalControlsTest, ParametersAreFilledAsTerminfoFillsThem) {
    for (const char* type : {"xterm-256color", "xterm", "vt100", "linux", "screen", "ansi",
                             "tmux-256color", "screen-256color", "rxvt-unicode", "vt220"}) {
        const TerminalControls c = TerminalControls::FromTerminfo(type);
        for (const std::string* control :
             {&c.cursorAddress, &c.columnAddress, &c.rowAddress, &c.cursorLeftBy, &c.cursorRightBy,
              &c.cursorUpBy, &c.cursorDownBy, &c.scrollRegion, &c.scrollUpBy, &c.deleteLines,
              &c.insertLines, &c.foreground, &c.background}) {
            if (control->empty() || control->find("$<") != std::string::npos) continue;
            for (const auto& [first, second] : {std::pair{0, 0}, {9, 9}, {49, 79}, {7, 15}}) {
                const char* expected = tiparm(control->c_str(), first, second);
                ASSERT_NE(expected, nullptr);
                EXPECT_EQ(TerminalControls::With(*control, first, second), expected)
                    << type << " " << ::testing::PrintToString(*control) << " " << first << ","
                    << second;
            }
        }
    }
}

// Bracketed paste is asked for only of a terminal whose description has it,
// and turned off again on leaving.
TEST(TerminalControlsTest, BracketedPasteOnlyWhereTheDescriptionHasIt) {
    const struct {
        const char* type;
        bool paste;
    } cases[] = {{"xterm-256color", true},
                 {"tmux-256color", true},
                 {"screen", false},
                 {"linux", false},
                 {"vt100", false}};
    for (const auto& c : cases) {
        const TerminalControls controls = TerminalControls::FromTerminfo(c.type);
        TerminalRenderer renderer(controls, ColourModeOf(controls), MakeGlyphTable(false));
        const std::string enter = renderer.EnterBytes();
        const std::string leave = renderer.LeaveBytes();
        EXPECT_EQ(enter.find("\033[?2004h") != std::string::npos, c.paste) << c.type;
        EXPECT_EQ(leave.find("\033[?2004l") != std::string::npos, c.paste) << c.type;
    }
}

TEST(TerminalControlsTest, AnUnknownTerminalTypeIsNamed) {
    try {
        TerminalControls::FromTerminfo("vartomel-no-such-terminal");
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(
            std::string(error.what()),
            "unknown terminal type vartomel-no-such-terminal; set TERM to the terminal's type");
    }
}

}  // namespace
}  // namespace vartomel

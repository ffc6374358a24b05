// The game as a player meets it: the real binary in a real terminal
// (libvterm behind a pty), started in a directory holding a small world. The screen is read
// cell by cell, colours included, and keys arrive as a terminal encodes them,
// so these tests cover the terminal back end's drawing and key decoding as
// well as the game behind it.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/support/pty_terminal.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/terminal_world.hpp"

namespace vartomel::testing {
namespace {

using Key = PtyTerminal::Key;
using std::chrono::milliseconds;

// PC palette colours the screens use.
constexpr int kBlack = 0, kBlue = 1, kRed = 4, kMagenta = 5, kLightGrey = 7, kDarkGrey = 8;

// The terminal's palette index of a PC colour: the PC numbers the primaries
// blue, green, red from bit 0, the ANSI palette red, green, blue.
int TerminalIndex(int pcColour) {
    static constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kAnsiOfPc[pcColour & 7] + (pcColour & 8);
}

struct Style {
    int foreground;
    int background;
    bool blink = false;
};

// What the terminal offers for the PC colours. The game shows them with 16
// colours where it can; with 8 a bright foreground is its dark colour in
// bold; without colours the cells keep the terminal's default colours, a
// coloured background is reverse video and a bright foreground bold.
enum class Colours { kSixteen, kEight, kNone };

// How a cell in a PC style looks on such a terminal.
struct Look {
    int foreground;
    int background;
    bool bold;
    bool reverse;
};

Look LookOf(Style style, Colours colours) {
    const bool bright = (style.foreground & 8) != 0;
    switch (colours) {
        case Colours::kSixteen:
            break;
        case Colours::kEight:
            return {TerminalIndex(style.foreground & 7), TerminalIndex(style.background), bright,
                    false};
        case Colours::kNone:
            return {PtyTerminal::kDefaultColour, PtyTerminal::kDefaultColour, bright,
                    style.background != kBlack};
    }
    return {TerminalIndex(style.foreground), TerminalIndex(style.background), false, false};
}

constexpr Style kFrame{kBlack, kLightGrey};
constexpr Style kTitle{kBlue, kLightGrey};
constexpr Style kGreyText{kDarkGrey, kLightGrey};
constexpr Style kInput{kMagenta, kLightGrey};
constexpr Style kPrompt{kRed, kLightGrey, true};

const std::string kStatusLine =
    "F1-Help F2-Save F3-Load F4-Poslední přík. Šipky-pos. před. PgUp,PgDw-pos. inv. ";
const std::string kWaitingText = "Čekám na rozkazy.";
const std::string kRefusal = "Sorry, ale tohle nechápu. Zmáčkni klávesu.";
const std::string kRefusalRemark = ":Je to blbec";

std::string Repeat(std::string_view piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

// The text at (column, row) in the given PC colours. A blank's foreground,
// bold and blinking cannot be seen, so for blanks only the background (and
// reverse video) counts.
::testing::AssertionResult ShowsText(const PtyTerminal& term, int column, int row,
                                     std::string_view text, Style style,
                                     Colours colours = Colours::kSixteen) {
    const std::string actual = term.Text(column, row, CodePointCount(text));
    if (actual != text) {
        return ::testing::AssertionFailure()
               << "at column " << column << " row " << row << " expected \"" << text
               << "\" but the screen shows \"" << actual << "\"\n"
               << term.ScreenText();
    }
    const Look look = LookOf(style, colours);
    for (int i = 0; i < CodePointCount(text); ++i) {
        const auto cell = term.CellAt(column + i, row);
        const bool blank = cell.codePoint == U' ';
        std::ostringstream problem;
        if (cell.background != look.background) {
            problem << "background " << cell.background << " instead of " << look.background;
        } else if (!blank && cell.foreground != look.foreground) {
            problem << "foreground " << cell.foreground << " instead of " << look.foreground;
        } else if (!blank && cell.blink != style.blink) {
            problem << (style.blink ? "not blinking" : "blinking");
        } else if (!blank && cell.bold != look.bold) {
            problem << (look.bold ? "not bold"
                        : colours == Colours::kSixteen
                            ? "bold, which a 256-colour terminal does not need"
                            : "bold");
        } else if (cell.reverse != look.reverse) {
            problem << (look.reverse ? "not in reverse video" : "in reverse video");
        }
        if (!problem.str().empty()) {
            return ::testing::AssertionFailure()
                   << "cell (" << column + i << ", " << row << ") \"" << cell.text << "\" of \""
                   << text << "\": " << problem.str();
        }
    }
    return ::testing::AssertionSuccess();
}

// The frames of the main screen: position, interior size, title and the
// column at which the title starts.
struct Frame {
    int column, row, innerWidth, innerHeight;
    const char* title;
    int titleColumn;
};
constexpr Frame kFrames[] = {
    {1, 1, 14, 1, "Můžež jít na", 3}, {17, 1, 50, 1, "Co si myslí CPU", 36},
    {69, 1, 10, 1, "Čas hry", 72},    {1, 44, 45, 4, "Vidíš tyto věci", 17},
    {48, 44, 31, 4, "Inventář", 61},
};

::testing::AssertionResult ShowsFrame(const PtyTerminal& term, const Frame& frame,
                                      Colours colours = Colours::kSixteen) {
    const int right = frame.column + frame.innerWidth + 1;
    const int bottom = frame.row + frame.innerHeight + 1;
    const std::string title = std::string(" ") + frame.title + " ";
    const int titleStart = frame.titleColumn - 1;
    const int titleEnd = titleStart + CodePointCount(title);  // first column after the title
    const Look interior = LookOf(kFrame, colours);
    auto result = ShowsText(term, frame.column, frame.row, "╔", kFrame, colours);
    if (result)
        result = ShowsText(term, frame.column + 1, frame.row,
                           Repeat("═", titleStart - frame.column - 1), kFrame, colours);
    if (result) result = ShowsText(term, titleStart, frame.row, title, kTitle, colours);
    if (result)
        result =
            ShowsText(term, titleEnd, frame.row, Repeat("═", right - titleEnd), kFrame, colours);
    if (result) result = ShowsText(term, right, frame.row, "╗", kFrame, colours);
    for (int row = frame.row + 1; result && row < bottom; ++row) {
        result = ShowsText(term, frame.column, row, "║", kFrame, colours);
        if (result) result = ShowsText(term, right, row, "║", kFrame, colours);
        for (int column = frame.column + 1; result && column < right; ++column) {
            const auto cell = term.CellAt(column, row);
            if (cell.background != interior.background) {
                result = ::testing::AssertionFailure() << "interior cell (" << column << ", " << row
                                                       << ") has background " << cell.background;
            } else if (cell.reverse != interior.reverse) {
                result = ::testing::AssertionFailure()
                         << "interior cell (" << column << ", " << row << ") is "
                         << (cell.reverse ? "" : "not ") << "in reverse video";
            }
        }
    }
    if (result)
        result = ShowsText(term, frame.column, bottom, "╚" + Repeat("═", frame.innerWidth) + "╝",
                           kFrame, colours);
    if (!result) result << "\nin the frame titled \"" << frame.title << "\"";
    return result;
}

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(directory_.Path().empty()) << "mkdtemp failed"; }

    std::unique_ptr<PtyTerminal> Start(int columns = 80, int rows = 50,
                                       bool removeDirectory = false) {
        PtyTerminal::Options options;
        options.program = VARTOMEL_BINARY;
        options.workingDirectory = directory_.Path().string();
        options.columns = columns;
        options.rows = rows;
        options.removeWorkingDirectory = removeDirectory;
        options.environment = environment_;
        if (!removeDirectory && writeWorld_) WriteTerminalWorld(directory_.Path().string());
        return std::make_unique<PtyTerminal>(options);
    }

    // Starts the game, passes the intro and waits until the main screen stands.
    std::unique_ptr<PtyTerminal> StartAtMainScreen() {
        auto term = Start();
        EXPECT_TRUE(PassIntro(*term)) << term->ScreenText();
        EXPECT_TRUE(WaitForMainScreen(*term)) << term->ScreenText();
        return term;
    }

    // Waits for the logo and the intro and answers their prompts.
    static bool PassIntro(PtyTerminal& term) {
        if (!term.WaitForText(1, 50, kLogoPrompt) || !Settle(term)) return false;
        term.Press(Key::kEnter);
        if (!term.WaitForText(19, 2, kIntroPrompt) || !Settle(term)) return false;
        term.Press(Key::kEnter);
        return true;
    }

    static bool WaitForMainScreen(PtyTerminal& term) {
        return term.WaitForText(1, 50, kStatusLine) && term.WaitForText(19, 2, kWaitingText) &&
               Settle(term);
    }

    // Lets the program finish drawing what it has started.
    static bool Settle(PtyTerminal& term) { return term.WaitQuiet(milliseconds(150)); }

    static void Leave(PtyTerminal& term) {
        term.Type("end");
        term.Press(Key::kEnter);
        EXPECT_EQ(term.WaitExit().code, 0) << term.ScreenText();
    }

    // Plain save files, as a save during the run leaves them: the game packs
    // them at exit.
    void WritePlainSaveSet() const {
        for (const char* name : {"save", "hlems", "preds", "saveg"}) {
            std::ofstream file(directory_.Dir() + name + ".dta", std::ios::binary);
            file << name << std::string(40, '\0') << "end";
        }
    }

    // The game left its directory as END leaves it: the save set packed, no
    // plain file left.
    ::testing::AssertionResult LeftTheSaveSetPacked() const {
        for (const auto& entry : std::filesystem::directory_iterator(directory_.Path().string())) {
            if (entry.path().extension() == ".dta") {
                return ::testing::AssertionFailure() << entry.path() << " is left behind";
            }
        }
        for (const char* name :
             {"datasave.cfg", "save.kpf", "hlems.kpf", "preds.kpf", "saveg.kpf", "data.cfg"}) {
            if (!std::filesystem::exists(directory_.Dir() + name)) {
                return ::testing::AssertionFailure() << name << " is missing";
            }
        }
        return ::testing::AssertionSuccess();
    }

    TempDir directory_;
    // Set in the game's environment besides the harness's own.
    std::vector<std::pair<std::string, std::string>> environment_;
    // Start writes the terminal world first; tests that bring their own, or
    // start again in a directory they played in, turn it off.
    bool writeWorld_ = true;
};

// The terminal is back as the player had it: normal screen, cursor shown.
::testing::AssertionResult RestoredTheTerminal(const PtyTerminal& term) {
    if (term.AltScreenActive()) {
        return ::testing::AssertionFailure() << "the alternate screen is still active";
    }
    if (!term.CursorVisible()) return ::testing::AssertionFailure() << "the cursor is hidden";
    return ::testing::AssertionSuccess();
}

// The closing lines stand on the normal screen, in place of the game screen.
::testing::AssertionResult ShowsTheClosingLines(const PtyTerminal& term) {
    const auto disclaimer =
        term.Find("Místa a postavy v této hře jsou smyšlené a jakákoli podobnost s");
    if (!disclaimer.has_value()) {
        return ::testing::AssertionFailure() << "no disclaimer\n" << term.ScreenText();
    }
    if (disclaimer->column != 1) {
        return ::testing::AssertionFailure()
               << "the disclaimer starts at column " << disclaimer->column << "\n"
               << term.ScreenText();
    }
    const int row = disclaimer->row;
    const std::string disclaimerEnd = "existujícími lidmi a místy je neumyslná a čistě náhodná.";
    const std::pair<std::string, int> following[] = {
        {disclaimerEnd, 1}, {"V 3.0 ", 2}, {" TOTO JE DEMO !!!!!!  ", 3}};
    for (const auto& [text, offset] : following) {
        if (term.Text(1, row + offset, CodePointCount(text)) != text) {
            return ::testing::AssertionFailure()
                   << "\"" << text << "\" is not on row " << row + offset << "\n"
                   << term.ScreenText();
        }
    }
    if (term.Find("F1-Help").has_value()) {
        return ::testing::AssertionFailure() << "the game screen is still shown\n"
                                             << term.ScreenText();
    }
    return ::testing::AssertionSuccess();
}

// --- The main screen ------------------------------------------------------

using MainScreenInTerminal = GameTest;

TEST_F(MainScreenInTerminal, DrawsEveryFrameWithItsTitle) {
    auto term = StartAtMainScreen();
    for (const Frame& frame : kFrames) EXPECT_TRUE(ShowsFrame(*term, frame));
    EXPECT_EQ(term->Text(1, 1, 1), "╔");
    EXPECT_EQ(term->Text(80, 49, 1), "╝");
}

TEST_F(MainScreenInTerminal, ShowsTheFixedTextsInTheirColours) {
    auto term = StartAtMainScreen();
    EXPECT_TRUE(ShowsText(*term, 19, 2, kWaitingText + std::string(32, ' '), kGreyText));
    EXPECT_TRUE(ShowsText(*term, 1, 43, ">>" + std::string(78, ' '), kInput));
    EXPECT_TRUE(ShowsText(*term, 1, 50, kStatusLine, kGreyText));
    EXPECT_TRUE(ShowsText(*term, 80, 50, "█", Style{kLightGrey, kBlack}));
}

TEST_F(MainScreenInTerminal, FillsTheWholeScreenWithoutScrolling) {
    auto term = StartAtMainScreen();
    EXPECT_TRUE(term->AltScreenActive());
    EXPECT_EQ(term->ScrolledLines(), 0);
    EXPECT_EQ(term->Text(1, 1, 1), "╔") << term->ScreenText();
    EXPECT_EQ(term->Text(1, 50, 2), "F1") << term->ScreenText();
    EXPECT_EQ(term->Text(80, 50, 1), "█");
}

TEST_F(MainScreenInTerminal, WaitsForACommandWithTheCursorAfterThePromptMark) {
    auto term = StartAtMainScreen();
    EXPECT_TRUE(term->CursorVisible());
    EXPECT_EQ(term->Cursor(), (PtyTerminal::Position{3, 43}));
}

TEST_F(MainScreenInTerminal, ClockPanelCountsFromZero) {
    auto term = StartAtMainScreen();
    const std::string clock = term->Text(71, 2, 8);
    EXPECT_TRUE(std::regex_match(clock, std::regex("00:0[0-9]:[0-5][0-9]"))) << term->ScreenText();
    EXPECT_TRUE(ShowsText(*term, 71, 2, clock, kFrame));
}

// --- Typing commands ------------------------------------------------------

using CommandsInTerminal = GameTest;

TEST_F(CommandsInTerminal, UnknownCommandIsRefusedUntilTheNextKey) {
    auto term = StartAtMainScreen();
    term->Type("xyz");
    ASSERT_TRUE(term->WaitForText(3, 43, "xyz")) << term->ScreenText();
    ASSERT_TRUE(Settle(*term));
    EXPECT_TRUE(ShowsText(*term, 1, 43, ">>xyz", kInput));
    EXPECT_EQ(term->Cursor(), (PtyTerminal::Position{6, 43}));

    term->Press(Key::kEnter);
    ASSERT_TRUE(term->WaitForText(19, 2, kRefusal)) << term->ScreenText();
    ASSERT_TRUE(Settle(*term));
    EXPECT_TRUE(ShowsText(*term, 19, 2, kRefusal, kPrompt));
    EXPECT_TRUE(ShowsText(*term, 52, 1, kRefusalRemark, kGreyText));
    EXPECT_TRUE(ShowsText(*term, 35, 1, " Co si myslí CPU ", kTitle));
    EXPECT_FALSE(term->CursorVisible()) << "the refusal waits for a key";

    // A blank opens no command; like every key it redraws the prompt panel.
    term->Type(" ");
    ASSERT_TRUE(term->WaitForText(19, 2, kWaitingText)) << term->ScreenText();
    ASSERT_TRUE(Settle(*term));
    EXPECT_TRUE(ShowsText(*term, 19, 2, kWaitingText + std::string(32, ' '), kGreyText));
    EXPECT_TRUE(ShowsText(*term, 51, 1, " ", kTitle));
    EXPECT_TRUE(ShowsText(*term, 52, 1, Repeat("═", 16) + "╗", kFrame));
    EXPECT_TRUE(ShowsText(*term, 1, 43, ">>" + std::string(78, ' '), kInput));
    EXPECT_TRUE(term->CursorVisible());
    EXPECT_EQ(term->Cursor(), (PtyTerminal::Position{3, 43}));
}

// A world's own texts on the terminal: its titles in their frames, its
// waiting text over the whole CPU panel's line, its refusal and remark.
TEST_F(CommandsInTerminal, AWorldsOwnTextsStandInTheirPlaces) {
    {
        std::ofstream texts(directory_.Dir() + "texts.txt", std::ios::binary);
        texts << Utf8ToCp852(
            "exits_title=Cesty\r\ninventory_title=Neseš\r\nwaiting=Co teď?\r\n"
            "refusal=Cože?\r\nrefusal_remark=:hm\r\n");
    }
    auto term = Start();
    ASSERT_TRUE(PassIntro(*term)) << term->ScreenText();
    ASSERT_TRUE(term->WaitForText(19, 2, "Co teď?")) << term->ScreenText();
    ASSERT_TRUE(Settle(*term));
    EXPECT_TRUE(ShowsFrame(*term, {1, 1, 14, 1, "Cesty", 7}));
    EXPECT_TRUE(ShowsFrame(*term, {48, 44, 31, 4, "Neseš", 62}));
    EXPECT_TRUE(ShowsFrame(*term, kFrames[1]));
    EXPECT_TRUE(ShowsText(*term, 19, 2, "Co teď?" + std::string(42, ' '), kGreyText));
    term->Type("xyz");
    term->Press(Key::kEnter);
    ASSERT_TRUE(term->WaitForText(19, 2, "Cože?")) << term->ScreenText();
    ASSERT_TRUE(Settle(*term));
    EXPECT_TRUE(ShowsText(*term, 19, 2, "Cože?" + std::string(44, ' '), kPrompt));
    EXPECT_TRUE(ShowsText(*term, 52, 1, ":hm", kGreyText));
    Leave(*term);
}

TEST_F(CommandsInTerminal, LineEditorTakesTheTerminalsEditingKeys) {
    auto term = StartAtMainScreen();
    term->Type("ab");
    term->Press(Key::kLeft);
    term->Type("X");
    ASSERT_TRUE(term->WaitForText(3, 43, "aXb")) << term->ScreenText();
    term->Press(Key::kHome);
    term->Type("Y");
    term->Press(Key::kEnd);
    term->Type("č");
    ASSERT_TRUE(term->WaitForText(3, 43, "YaXbč")) << term->ScreenText();
    ASSERT_TRUE(Settle(*term));
    EXPECT_TRUE(ShowsText(*term, 3, 43, "YaXbč ", kInput));
    EXPECT_EQ(term->Cursor(), (PtyTerminal::Position{8, 43}));

    term->Press(Key::kBackspace);
    ASSERT_TRUE(term->WaitForText(3, 43, "YaXb ")) << term->ScreenText();
    term->Press(Key::kHome);
    term->Press(Key::kDelete);
    ASSERT_TRUE(term->WaitForText(3, 43, "aXb ")) << term->ScreenText();
    term->Press(Key::kRight);
    ASSERT_TRUE(term->WaitFor([&] {
        return term->Cursor() == PtyTerminal::Position{4, 43};
    })) << "cursor at column "
        << term->Cursor().column;

    // Escape leaves an empty line, which no verb matches.
    term->Press(Key::kEscape);
    ASSERT_TRUE(term->WaitForText(19, 2, kRefusal)) << term->ScreenText();
    Leave(*term);
}

// --- Leaving the game -----------------------------------------------------

// How the player leaves: a command typed at the prompt, Ctrl-C or Ctrl-\ , a
// signal sent from elsewhere, or closing the terminal window.
enum class Leave { kEnter, kCtrlC, kCtrlBackslash, kSignal, kCloseTerminal };

struct LeaveCase {
    const char* name;
    const char* typed;  // typed at the prompt first
    Leave how;          // then this
    int signal = 0;     // for Leave::kSignal
};

void PrintTo(const LeaveCase& c, std::ostream* out) {
    *out << c.name;
}

class LeavingTheGame : public GameTest, public ::testing::WithParamInterface<LeaveCase> {};

// Every way out ends the run as END does: the save set packed, exit code 0,
// the terminal given back with the closing lines on it. A closed terminal
// shows nothing more, so there only the exit and the files can be checked.
TEST_P(LeavingTheGame, RestoresTheTerminalAndPrintsTheClosingLines) {
    const LeaveCase& c = GetParam();
    auto term = StartAtMainScreen();
    WritePlainSaveSet();
    term->Type(c.typed);
    if (c.how != Leave::kEnter && *c.typed != '\0') {
        ASSERT_TRUE(term->WaitForText(3, 43, c.typed)) << term->ScreenText();
    }
    switch (c.how) {
        case Leave::kEnter:
            term->Press(Key::kEnter);
            break;
        case Leave::kCtrlC:
            term->PressCtrlC();
            break;
        case Leave::kCtrlBackslash:
            term->SendBytes("\x1c");
            break;
        case Leave::kSignal:
            term->Signal(c.signal);
            break;
        case Leave::kCloseTerminal:
            term->CloseMaster();
            break;
    }
    const auto status = term->WaitExit();
    ASSERT_TRUE(status.exited) << "signal " << status.signal
                               << (status.timedOut ? ", timed out\n" : "\n") << term->ScreenText();
    EXPECT_EQ(status.code, 0);
    EXPECT_TRUE(LeftTheSaveSetPacked());
    if (c.how == Leave::kCloseTerminal) return;
    EXPECT_TRUE(RestoredTheTerminal(*term));
    EXPECT_TRUE(ShowsTheClosingLines(*term));
}

INSTANTIATE_TEST_SUITE_P(
    Game, LeavingTheGame,
    ::testing::Values(LeaveCase{"End", "end", Leave::kEnter},
                      LeaveCase{"UpperCaseExit", "EXIT", Leave::kEnter},
                      LeaveCase{"MixedCaseEnd", "eNd", Leave::kEnter},
                      LeaveCase{"CtrlCAtThePrompt", "", Leave::kCtrlC},
                      LeaveCase{"CtrlCWhileTyping", "seb", Leave::kCtrlC},
                      LeaveCase{"SigtermAtThePrompt", "", Leave::kSignal, SIGTERM},
                      LeaveCase{"SigtermWhileTyping", "seb", Leave::kSignal, SIGTERM},
                      LeaveCase{"SighupAtThePrompt", "", Leave::kSignal, SIGHUP},
                      LeaveCase{"CtrlBackslashWhileTyping", "seb", Leave::kCtrlBackslash},
                      LeaveCase{"SigquitAtThePrompt", "", Leave::kSignal, SIGQUIT},
                      LeaveCase{"TerminalClosedAtThePrompt", "", Leave::kCloseTerminal}),
    [](const ::testing::TestParamInfo<LeaveCase>& param) { return std::string(param.param.name); });

// --- Terminals with fewer colours ------------------------------------------

struct TerminalCase {
    const char* name;
    const char* term;  // TERM; Debian's xterm entry has 8 colours, vt100 none
    Colours colours;
};

void PrintTo(const TerminalCase& c, std::ostream* out) {
    *out << c.name;
}

class FewerColoursInTerminal : public GameTest,
                               public ::testing::WithParamInterface<TerminalCase> {};

// The game runs on what the terminal offers: the same texts in the same
// places, the colours it lacks given as bold and reverse video, and END
// leaves it as it found it.
TEST_P(FewerColoursInTerminal, PlaysWithTheColoursItHasAndRestoresTheTerminal) {
    const TerminalCase& c = GetParam();
    environment_ = {{"TERM", c.term}};
    auto term = Start();
    ASSERT_TRUE(term->WaitForText(1, 50, kLogoPrompt)) << term->ScreenText();
    ASSERT_TRUE(Settle(*term));
    EXPECT_TRUE(ShowsText(*term, 1, 1, kLogoText, Style{15, kBlack}, c.colours));
    ASSERT_TRUE(PassIntro(*term)) << term->ScreenText();
    ASSERT_TRUE(WaitForMainScreen(*term)) << term->ScreenText();

    for (const Frame& frame : kFrames) EXPECT_TRUE(ShowsFrame(*term, frame, c.colours));
    EXPECT_TRUE(ShowsText(*term, 19, 2, kWaitingText + std::string(32, ' '), kGreyText, c.colours));
    EXPECT_TRUE(ShowsText(*term, 1, 43, ">>" + std::string(78, ' '), kInput, c.colours));
    EXPECT_TRUE(ShowsText(*term, 1, 50, kStatusLine, kGreyText, c.colours));
    EXPECT_TRUE(ShowsText(*term, 80, 50, "█", Style{kLightGrey, kBlack}, c.colours));
    EXPECT_EQ(term->ScrolledLines(), 0);
    EXPECT_EQ(term->Cursor(), (PtyTerminal::Position{3, 43}));

    term->Type("xyz");
    term->Press(Key::kEnter);
    ASSERT_TRUE(term->WaitForText(19, 2, kRefusal)) << term->ScreenText();
    ASSERT_TRUE(Settle(*term));
    EXPECT_TRUE(ShowsText(*term, 19, 2, kRefusal, kPrompt, c.colours));
    term->Type(" ");
    ASSERT_TRUE(term->WaitForText(19, 2, kWaitingText)) << term->ScreenText();

    term->Type("end");
    term->Press(Key::kEnter);
    const auto status = term->WaitExit();
    ASSERT_TRUE(status.exited) << "signal " << status.signal
                               << (status.timedOut ? ", timed out\n" : "\n") << term->ScreenText();
    EXPECT_EQ(status.code, 0);
    EXPECT_TRUE(RestoredTheTerminal(*term));
    EXPECT_TRUE(ShowsTheClosingLines(*term));
}

INSTANTIATE_TEST_SUITE_P(Game, FewerColoursInTerminal,
                         ::testing::Values(TerminalCase{"EightColours", "xterm", Colours::kEight},
                                           TerminalCase{"NoColours", "vt100", Colours::kNone}),
                         [](const ::testing::TestParamInfo<TerminalCase>& param) {
                             return std::string(param.param.name);
                         });

// --- The message panel scrolling ------------------------------------------

// A terminal description written for a test and compiled with tic: an
// xterm-256color that lacks what the case takes away.
struct ScrollingCase {
    const char* name;
    const char* without;  // terminfo capabilities cancelled; empty: the real xterm-256color
    const char* scroll;   // what the game sends to move the band, if anything
};

void PrintTo(const ScrollingCase& c, std::ostream* out) {
    *out << c.name;
}

class MessagePanelInTerminal : public GameTest,
                               public ::testing::WithParamInterface<ScrollingCase> {
  protected:
    // Compiles the case's terminal description into the test's directory
    // and has the game use it.
    void UseTerminal(const ScrollingCase& c) {
        if (*c.without == '\0') return;
        const std::string source = terminfo_.File("entry.src");
        std::ofstream(source) << "vartomel-test|xterm-256color without some capabilities,\n\t"
                              << c.without << " use=xterm-256color,\n";
        const std::string command =
            "tic -x -o '" + terminfo_.Path().string() + "' '" + source + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        environment_ = {{"TERM", "vartomel-test"}, {"TERMINFO", terminfo_.Path().string()}};
    }

    TempDir terminfo_;
};

// The message band after `looks` looks in the test world, from the bottom:
// each look's empty line, separator and description lines; rows above what
// the looks filled are not checked. The look around of the new game counts.
::testing::AssertionResult ShowsTheLooks(const PtyTerminal& term, int looks) {
    const std::string separator(80, '-');
    const int lookLines = kDescriptionLines + 2;
    for (int row = 42; row >= 4; --row) {
        const int fromBottom = 42 - row;
        if (fromBottom >= looks * lookLines) break;
        const int inLook = fromBottom % lookLines;
        std::string text = inLook == 0 ? std::string()
                           : inLook == 1
                               ? separator
                               : "Radek " + std::to_string(kDescriptionLines + 2 - inLook) +
                                     " popisu lesni mytiny.";
        text.resize(80, ' ');
        auto result = ShowsText(term, 1, row, text, Style{15, kBlack});
        if (!result) return result << "\nafter " << looks - 1 << " looks";
    }
    return ::testing::AssertionSuccess();
}

// The same look twenty times: once the band holds nothing but repeated
// lines, a terminal that moves its rows must still show each line where it
// belongs, and nothing around the band may move.
TEST_P(MessagePanelInTerminal, TheSameLookTwentyTimesShowsEveryLineInItsPlace) {
    UseTerminal(GetParam());
    auto term = StartAtMainScreen();
    ASSERT_TRUE(ShowsTheLooks(*term, 1));
    for (int look = 1; look <= 20; ++look) {
        term->Type("o");
        ASSERT_TRUE(term->WaitForText(3, 43, "o")) << term->ScreenText();
        term->Press(Key::kEnter);
        ASSERT_TRUE(term->WaitForText(3, 43, " ") && WaitForMainScreen(*term))
            << term->ScreenText();
        ASSERT_TRUE(ShowsTheLooks(*term, look + 1));
        ASSERT_TRUE(ShowsText(*term, 1, 43, ">>" + std::string(78, ' '), kInput));
        ASSERT_TRUE(ShowsText(*term, 1, 50, kStatusLine, kGreyText));
        for (const Frame& frame : kFrames) ASSERT_TRUE(ShowsFrame(*term, frame));
        ASSERT_EQ(term->Cursor(), (PtyTerminal::Position{3, 43}));
        ASSERT_EQ(term->ScrolledLines(), 0);
    }
    // The case took the path it is named for.
    EXPECT_EQ(term->Output().find("\033[4;42r") != std::string::npos,
              std::string(GetParam().scroll) == "region");
    EXPECT_EQ(term->Output().find("\033[4;1H\033[M") != std::string::npos,
              std::string(GetParam().scroll) == "delete and insert");
    Leave(*term);
}

INSTANTIATE_TEST_SUITE_P(
    Game, MessagePanelInTerminal,
    ::testing::Values(ScrollingCase{"ScrollRegion", "", "region"},
                      ScrollingCase{"NoScrollRegion", "csr@,", "delete and insert"},
                      ScrollingCase{"NoScrollingAtAll", "csr@, il@, il1@, dl@, dl1@, indn@,",
                                    "rewrite"}),
    [](const ::testing::TestParamInfo<ScrollingCase>& param) {
        return std::string(param.param.name);
    });

// F4 shows the last command in the editor; changed there and left with
// Enter, the line runs as it now stands, not the command before it.
TEST_F(CommandsInTerminal, RepeatedCommandEditedRunsAsShown) {
    auto term = StartAtMainScreen();
    term->Type("xyz");
    ASSERT_TRUE(term->WaitForText(3, 43, "xyz")) << term->ScreenText();
    term->Press(Key::kEnter);
    ASSERT_TRUE(term->WaitForText(19, 2, kRefusal)) << term->ScreenText();
    ASSERT_TRUE(Settle(*term));

    term->Press(Key::kF4);
    ASSERT_TRUE(term->WaitForText(1, 43, ">>xyz ")) << term->ScreenText();
    for (int i = 0; i < 4; ++i) term->Press(Key::kBackspace);
    term->Type("o");
    ASSERT_TRUE(term->WaitForText(1, 43, ">>o   ")) << term->ScreenText();
    ASSERT_TRUE(Settle(*term));
    term->Press(Key::kEnter);
    ASSERT_TRUE(term->WaitForText(3, 43, " ") && WaitForMainScreen(*term)) << term->ScreenText();
    EXPECT_TRUE(ShowsTheLooks(*term, 2));
    EXPECT_TRUE(ShowsText(*term, 19, 2, kWaitingText, kGreyText)) << "no refusal";
    Leave(*term);
}

using RuntimeErrorInTerminal = GameTest;

TEST_F(RuntimeErrorInTerminal, RestoresTheTerminalAndNamesTheError) {
    // Started in a directory that no longer exists, the game cannot tell
    // where its data lives.
    auto term = Start(80, 50, /*removeDirectory=*/true);
    const auto status = term->WaitExit();
    ASSERT_TRUE(status.exited) << "signal " << status.signal << "\n" << term->ScreenText();
    EXPECT_EQ(status.code, 3);
    EXPECT_FALSE(term->AltScreenActive());
    EXPECT_TRUE(term->CursorVisible());
    const auto message = term->Find("vartomel: runtime error 3 (path not found)");
    ASSERT_TRUE(message.has_value()) << term->ScreenText();
    EXPECT_EQ(message->column, 1);
}

// --- The packed world -------------------------------------------------------

using PackedWorldInTerminal = GameTest;

TEST_F(PackedWorldInTerminal, ShowsTheLogoUnpacksAndLeavesNoPlainFileBehind) {
    auto term = Start();
    ASSERT_TRUE(term->WaitForText(1, 50, kLogoPrompt)) << term->ScreenText();
    EXPECT_TRUE(ShowsText(*term, 1, 1, kLogoText, Style{15, kBlack}));
    EXPECT_TRUE(ShowsText(*term, 1, 50, kLogoPrompt, Style{15, kBlack}));
    EXPECT_FALSE(term->CursorVisible());
    ASSERT_TRUE(PassIntro(*term)) << term->ScreenText();
    ASSERT_TRUE(WaitForMainScreen(*term)) << term->ScreenText();
    // While the game runs, the world is there in plain form.
    EXPECT_TRUE(std::filesystem::exists(directory_.Path().string() + "/lokace.dta"));
    EXPECT_TRUE(std::filesystem::exists(directory_.Path().string() + "/hra.dta"));
    Leave(*term);
    for (const auto& entry : std::filesystem::directory_iterator(directory_.Path().string()))
        EXPECT_NE(entry.path().extension(), ".dta") << entry.path();
    EXPECT_TRUE(std::filesystem::exists(directory_.Path().string() + "/data.cfg"));
    EXPECT_FALSE(std::filesystem::exists(directory_.Path().string() + "/datasave.cfg"));
}

TEST_F(PackedWorldInTerminal, AMissingPackedFileEndsWithError2NamingIt) {
    auto term = Start();
    std::filesystem::remove(directory_.Path().string() + "/lokace.kpf");
    ASSERT_TRUE(term->WaitForText(1, 50, kLogoPrompt)) << term->ScreenText();
    term->Press(Key::kEnter);
    const auto status = term->WaitExit();
    ASSERT_TRUE(status.exited) << term->ScreenText();
    EXPECT_EQ(status.code, 2);
    EXPECT_FALSE(term->AltScreenActive());
    EXPECT_TRUE(term->Find("runtime error 2 (file not found)").has_value()) << term->ScreenText();
    EXPECT_NE(term->Output().find("/lokace.kpf"), std::string::npos) << term->ScreenText();
}

// --- Terminal size --------------------------------------------------------

using WindowSizeInTerminal = GameTest;

TEST_F(WindowSizeInTerminal, SmallTerminalShowsANoticeUntilItIsEnlarged) {
    auto term = Start(70, 30);
    ASSERT_TRUE(term->WaitFor([&] {
        for (int row = 1; row <= term->Rows(); ++row) {
            if (term->RowText(row) != std::string(static_cast<std::size_t>(term->Columns()), ' '))
                return true;
        }
        return false;
    })) << "nothing shown in a 70x30 terminal";
    ASSERT_TRUE(Settle(*term));
    EXPECT_EQ(term->Find("Můžež jít na"), std::nullopt) << term->ScreenText();
    EXPECT_EQ(term->Find("F1-Help"), std::nullopt) << term->ScreenText();

    term->Type("x");  // ignored while the notice is shown
    term->Resize(80, 50);
    ASSERT_TRUE(PassIntro(*term)) << term->ScreenText();
    ASSERT_TRUE(WaitForMainScreen(*term)) << term->ScreenText();
    for (const Frame& frame : kFrames) EXPECT_TRUE(ShowsFrame(*term, frame));
    EXPECT_TRUE(ShowsText(*term, 1, 43, ">>" + std::string(78, ' '), kInput));
    EXPECT_TRUE(ShowsText(*term, 1, 50, kStatusLine, kGreyText));
    EXPECT_TRUE(ShowsText(*term, 80, 50, "█", Style{kLightGrey, kBlack}));
    EXPECT_EQ(term->Cursor(), (PtyTerminal::Position{3, 43}));
    Leave(*term);
}

// The notice stands in the top-left corner, one line each, cut at the
// terminal's edges, and names the size the terminal has after every resize.
TEST_F(WindowSizeInTerminal, NoticeNamesTheSizeNeededAndTheSizeThereIs) {
    const std::string tooSmall = "Okno terminálu je příliš malé:";
    const std::string enlarge = "Zvětši ho prosím.";
    auto term = Start(70, 30);
    ASSERT_TRUE(term->WaitForText(1, 1, tooSmall)) << term->ScreenText();
    ASSERT_TRUE(Settle(*term));
    EXPECT_EQ(term->RowText(2), "hra potřebuje 80×50, teď má 70×30." + std::string(36, ' '));
    EXPECT_EQ(term->Text(1, 3, CodePointCount(enlarge) + 1), enlarge + " ");
    EXPECT_EQ(term->RowText(4), std::string(70, ' '));
    EXPECT_FALSE(term->CursorVisible());

    term->Resize(60, 20);
    ASSERT_TRUE(term->WaitForText(1, 2, "hra potřebuje 80×50, teď má 60×20."))
        << term->ScreenText();
    ASSERT_TRUE(Settle(*term));
    EXPECT_EQ(term->Text(1, 1, CodePointCount(tooSmall)), tooSmall);
    EXPECT_EQ(term->Text(1, 3, CodePointCount(enlarge)), enlarge);

    term->Resize(30, 2);
    ASSERT_TRUE(term->WaitForText(1, 2, "hra potřebuje 80×50, teď má 30")) << term->ScreenText();
    ASSERT_TRUE(Settle(*term));
    EXPECT_EQ(term->RowText(1), tooSmall);

    term->Resize(80, 50);
    ASSERT_TRUE(PassIntro(*term)) << term->ScreenText();
    ASSERT_TRUE(WaitForMainScreen(*term)) << term->ScreenText();
    Leave(*term);
}

TEST_F(WindowSizeInTerminal, ShrinkingAndRestoringKeepsWhatWasShown) {
    auto term = StartAtMainScreen();
    term->Type("xyz");
    term->Press(Key::kEnter);
    ASSERT_TRUE(term->WaitForText(19, 2, kRefusal)) << term->ScreenText();
    ASSERT_TRUE(Settle(*term));

    term->Resize(60, 20);
    ASSERT_TRUE(term->WaitFor([&] { return !term->Find("Můžež jít na").has_value(); }))
        << "the screen was not replaced in a 60x20 terminal:\n"
        << term->ScreenText();
    ASSERT_TRUE(Settle(*term));

    term->Resize(80, 50);
    ASSERT_TRUE(term->WaitForText(1, 50, kStatusLine)) << term->ScreenText();
    ASSERT_TRUE(Settle(*term));
    // The CPU panel's top border carries the refusal's remark; every other frame is whole.
    for (const Frame& frame : kFrames) {
        if (frame.column != 17) {
            EXPECT_TRUE(ShowsFrame(*term, frame));
        }
    }
    EXPECT_TRUE(ShowsText(*term, 19, 2, kRefusal, kPrompt));
    EXPECT_TRUE(ShowsText(*term, 52, 1, kRefusalRemark, kGreyText));
    EXPECT_TRUE(ShowsText(*term, 80, 50, "█", Style{kLightGrey, kBlack}));
    Leave(*term);
}

// Every cell outside the 80x50 screen at (dx, dy) is a blank in black.
::testing::AssertionResult BlankAroundTheScreen(const PtyTerminal& term, int dx, int dy) {
    for (int row = 1; row <= term.Rows(); ++row) {
        for (int column = 1; column <= term.Columns(); ++column) {
            const bool inside = column > dx && column <= dx + 80 && row > dy && row <= dy + 50;
            if (inside) continue;
            const auto cell = term.CellAt(column, row);
            if (cell.codePoint != U' ' || cell.background != kBlack || cell.reverse) {
                return ::testing::AssertionFailure()
                       << "cell (" << column << ", " << row << ") around the screen shows \""
                       << cell.text << "\" on " << cell.background << "\n"
                       << term.ScreenText();
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The main screen whole at (dx, dy): its frames, the refusal, the input line
// with the cursor, the status line and the block in its corner.
::testing::AssertionResult ShowsTheRefusalAt(const PtyTerminal& term, int dx, int dy) {
    auto result = ::testing::AssertionSuccess();
    for (const Frame& frame : kFrames) {
        if (frame.column == 17) continue;  // its top border carries the refusal's remark
        const Frame moved{frame.column + dx, frame.row + dy, frame.innerWidth,
                          frame.innerHeight, frame.title,    frame.titleColumn + dx};
        if (result) result = ShowsFrame(term, moved);
    }
    if (result) result = ShowsText(term, 19 + dx, 2 + dy, kRefusal, kPrompt);
    if (result) result = ShowsText(term, 52 + dx, 1 + dy, kRefusalRemark, kGreyText);
    if (result) result = ShowsText(term, 1 + dx, 43 + dy, ">>xyz" + std::string(75, ' '), kInput);
    if (result) result = ShowsText(term, 1 + dx, 50 + dy, kStatusLine, kGreyText);
    if (result) result = ShowsText(term, 80 + dx, 50 + dy, "█", Style{kLightGrey, kBlack});
    if (result) result = BlankAroundTheScreen(term, dx, dy);
    return result;
}

// A window larger than the screen shows it in the middle, the cells around
// it cleared in black; a resize moves it to the new middle.
TEST_F(WindowSizeInTerminal, ALargerWindowShowsTheScreenCentred) {
    auto term = Start(120, 60);
    ASSERT_TRUE(term->WaitForText(21, 55, kLogoPrompt)) << term->ScreenText();
    ASSERT_TRUE(Settle(*term));
    EXPECT_TRUE(BlankAroundTheScreen(*term, 20, 5));
    term->Press(Key::kEnter);
    ASSERT_TRUE(term->WaitForText(39, 7, kIntroPrompt)) << term->ScreenText();
    ASSERT_TRUE(Settle(*term));
    term->Press(Key::kEnter);
    ASSERT_TRUE(term->WaitForText(39, 7, kWaitingText)) << term->ScreenText();
    term->Type("xyz");
    term->Press(Key::kEnter);
    ASSERT_TRUE(term->WaitForText(39, 7, kRefusal)) << term->ScreenText();
    ASSERT_TRUE(Settle(*term));
    EXPECT_TRUE(ShowsTheRefusalAt(*term, 20, 5));

    term->Resize(100, 55);
    ASSERT_TRUE(term->WaitForText(11, 52, kStatusLine)) << term->ScreenText();
    ASSERT_TRUE(Settle(*term));
    EXPECT_TRUE(ShowsTheRefusalAt(*term, 10, 2));

    term->Resize(120, 60);
    ASSERT_TRUE(term->WaitForText(21, 55, kStatusLine)) << term->ScreenText();
    ASSERT_TRUE(Settle(*term));
    EXPECT_TRUE(ShowsTheRefusalAt(*term, 20, 5));

    // The game goes on where it stands: a look scrolls the message panel.
    term->Press(Key::kEnter);
    term->Type("o");
    term->Press(Key::kEnter);
    const std::string last = "Radek 10 popisu lesni mytiny.";
    auto shownTwice = [&] {
        int count = 0;
        for (int row = 1; row <= term->Rows(); ++row)
            count += term->RowText(row).find(last) != std::string::npos ? 1 : 0;
        return count == 2;
    };
    ASSERT_TRUE(term->WaitFor(shownTwice)) << term->ScreenText();
    ASSERT_TRUE(Settle(*term));
    EXPECT_EQ(term->Text(21, 45, CodePointCount(last)), last) << term->ScreenText();
    EXPECT_TRUE(BlankAroundTheScreen(*term, 20, 5));
    EXPECT_EQ(term->Cursor(), (PtyTerminal::Position{23, 48}));
    Leave(*term);
}

// --- Saving, loading and help ---------------------------------------------

const std::string kPositionSaved = "Pozice byla úspěšně uložena";

// A place of a world of two, and what the hero carries there. A fresh game
// starts on the meadow; the save is made in the cave, so a load must bring
// the hero back there.
struct PlaceWorld {
    const char* description;
    const char* carried;
};
constexpr PlaceWorld kMeadow{"Stojíš na louce u řeky.", "Nůž"};
constexpr PlaceWorld kCave{"Jsi v temné jeskyni.", "Nůž"};

// The meadow, where a game starts, and north of it the cave.
void WritePlaceWorld(const std::string& directory) {
    WorldFiles w;
    SetText(w.Location(1).description, kDescriptionSize, Utf8ToCp852(kMeadow.description));
    SetText(w.Location(2).description, kDescriptionSize, Utf8ToCp852(kCave.description));
    w.Location(1).exits[0] = 2;
    w.Location(2).exits[1] = 1;
    w.Location(1).items[0] = 1;
    w.Item(1, Utf8ToCp852("Kámen"));
    w.Item(2, Utf8ToCp852(kMeadow.carried));
    w.hero.carried[0] = 2;
    w.Intro(Utf8ToCp852("Vítej ve hře.\r"));
    WritePackedWorld(w, directory + "/", Utf8ToCp852(kLogoText + "\r\n"));
    WriteHelpText(directory + "/", Utf8ToCp852("Nápověda\r\n"));
}

class SavingInTerminal : public GameTest {
  protected:
    SavingInTerminal() { writeWorld_ = false; }

    std::unique_ptr<PtyTerminal> StartIn() {
        WritePlaceWorld(directory_.Path().string());
        return StartAgain(/*withIntro=*/true);
    }
    // From the meadow north to the cave.
    void WalkToTheCave(PtyTerminal& term) {
        term.Type("s");
        term.Press(Key::kEnter);
        ASSERT_TRUE(ShowsPlace(term, kCave));
    }
    // Starts in the directory as it is, past the logo (and the intro of a fresh game).
    std::unique_ptr<PtyTerminal> StartAgain(bool withIntro = true) {
        auto term = Start();
        if (withIntro) {
            EXPECT_TRUE(PassIntro(*term)) << term->ScreenText();
        }
        EXPECT_TRUE(WaitForMainScreen(*term)) << term->ScreenText();
        return term;
    }

    // The place and the inventory that the screen shows, once the game has
    // drawn both (a screen arrives in pieces: the message band before the panels).
    static ::testing::AssertionResult ShowsPlace(PtyTerminal& term, const PlaceWorld& place) {
        const std::string item = std::string("1. ") + place.carried;
        const bool shown = term.WaitFor([&] {
            return term.Find(place.description).has_value() &&
                   term.Text(50, 45, CodePointCount(item)) == item;
        });
        if (shown && Settle(term)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "no \"" << place.description << "\" with \"" << item << "\" in the inventory\n"
               << term.ScreenText();
    }

    void Save(PtyTerminal& term) {
        term.Press(Key::kF2);
        ASSERT_TRUE(term.WaitForText(19, 2, kPositionSaved)) << term.ScreenText();
        ASSERT_TRUE(Settle(term));
        EXPECT_TRUE(ShowsText(term, 19, 2, kPositionSaved, kPrompt));
        EXPECT_FALSE(term.CursorVisible());
    }

    // After a run that saved: the packed world and save set, the help, the
    // logo and the lock file, and nothing else.
    ::testing::AssertionResult LeftOnlyThePackedSets() const {
        std::vector<std::string> expected = {
            "data.cfg",      "datasave.cfg", "datasave.wld", "help.txt",  "logo.kpf",
            "vartomel.lock", "save.kpf",     "saveg.kpf",    "preds.kpf", "hlems.kpf"};
        for (const char* stem : {"lokace", "geroj", "pred", "pouzij", "proz", "seber", "deads",
                                 "zvlpro", "zvlpou", "hlemzy", "deaditem", "other", "nogou"})
            expected.push_back(std::string(stem) + ".kpf");
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory_.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        if (names == expected) return ::testing::AssertionSuccess();
        std::string listing;
        for (const std::string& name : names) listing += name + " ";
        return ::testing::AssertionFailure() << "the directory holds " << listing;
    }
};

TEST_F(SavingInTerminal, APositionSavedBeforeTheEndIsLoadedInTheNextRun) {
    auto term = StartIn();
    ASSERT_TRUE(ShowsPlace(*term, kMeadow));
    WalkToTheCave(*term);
    Save(*term);
    Leave(*term);
    EXPECT_TRUE(LeftOnlyThePackedSets());

    // The next run is a fresh game, back on the meadow, until LOAD.
    term = StartAgain();
    ASSERT_TRUE(ShowsPlace(*term, kMeadow));
    term->Type("load");
    term->Press(Key::kEnter);
    EXPECT_TRUE(ShowsPlace(*term, kCave));
    ASSERT_TRUE(WaitForMainScreen(*term)) << term->ScreenText();
    // The load waited for no key: no intro, straight back to the main screen.
    EXPECT_FALSE(term->Find(kIntroPrompt).has_value()) << term->ScreenText();
    EXPECT_FALSE(term->Find("1. Kámen").has_value()) << term->ScreenText();  // the meadow's
    Leave(*term);
    EXPECT_TRUE(LeftOnlyThePackedSets());
}

TEST_F(SavingInTerminal, APositionSavedBeforeAKillIsLoadedInTheNextRun) {
    auto term = StartIn();
    WalkToTheCave(*term);
    Save(*term);
    term->Signal(SIGKILL);
    const auto status = term->WaitExit();
    ASSERT_EQ(status.signal, SIGKILL);

    term = StartAgain();
    ASSERT_TRUE(ShowsPlace(*term, kMeadow));
    term->Press(Key::kF3);
    EXPECT_TRUE(ShowsPlace(*term, kCave));
    Leave(*term);
    EXPECT_TRUE(LeftOnlyThePackedSets());
}

TEST_F(SavingInTerminal, LoadWithoutASavedPositionSaysSo) {
    auto term = StartIn();
    term->Press(Key::kF3);
    const std::string none = "Žádná pozice nebyla nalezena !";
    ASSERT_TRUE(term->WaitForText(19, 2, none)) << term->ScreenText();
    ASSERT_TRUE(Settle(*term));
    EXPECT_TRUE(ShowsText(*term, 19, 2, none, kPrompt));
    EXPECT_TRUE(ShowsPlace(*term, kMeadow));
    Leave(*term);
    EXPECT_FALSE(std::filesystem::exists(directory_.Dir() + "save.kpf"));
}

// Every file of the directory with its bytes and modification time.
std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> DirectoryState(
    const TempDir& dir) {
    std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> state;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        const auto bytes = dir.Read(entry.path().filename().string());
        state[entry.path().filename().string()] = {std::string(bytes.begin(), bytes.end()),
                                                   entry.last_write_time()};
    }
    return state;
}

TEST_F(SavingInTerminal, ASecondGameInTheSameDirectoryIsRefusedAndTheFirstGoesOn) {
    auto first = StartIn();
    const auto before = DirectoryState(directory_);

    auto second = Start();
    const auto status = second->WaitExit();
    ASSERT_TRUE(status.exited) << "signal " << status.signal << "\n" << second->ScreenText();
    EXPECT_NE(status.code, 0);
    EXPECT_TRUE(RestoredTheTerminal(*second));
    const std::string message = "another game is playing in " + directory_.Dir();
    EXPECT_NE(second->Output().find(message), std::string::npos) << second->ScreenText();
    EXPECT_EQ(DirectoryState(directory_), before) << "the refused game touched a file";

    // The first game plays on and saves, and ends as always.
    first->Type("o");
    first->Press(Key::kEnter);
    ASSERT_TRUE(WaitForMainScreen(*first)) << first->ScreenText();
    Save(*first);
    Leave(*first);
    EXPECT_TRUE(LeftOnlyThePackedSets());
}

TEST_F(SavingInTerminal, HelpCoversTheMiddleUntilAKeyAndThatKeyCounts) {
    WriteTerminalWorld(directory_.Path().string());
    auto term = StartAgain();
    auto rowsFrom3 = [&] {
        std::vector<std::string> rows;
        for (int row = 3; row <= 50; ++row) rows.push_back(term->RowText(row));
        return rows;
    };
    const std::vector<std::string> before = rowsFrom3();
    term->Press(Key::kF1);
    ASSERT_TRUE(term->WaitForText(38, 4, " HELP ")) << term->ScreenText();
    ASSERT_TRUE(Settle(*term));
    EXPECT_TRUE(ShowsText(*term, 38, 4, " HELP ", kTitle));
    for (std::size_t i = 0; i < kHelpLines.size(); ++i) {
        const int row = 5 + static_cast<int>(i);
        EXPECT_TRUE(ShowsText(*term, 1, row, "║ ", kFrame));
        EXPECT_TRUE(ShowsText(*term, 3, row, kHelpLines[i], kFrame));
    }
    EXPECT_TRUE(ShowsText(*term, 1, 43, "╚" + Repeat("═", 78) + "╝", kFrame));
    EXPECT_TRUE(ShowsFrame(*term, kFrames[3]));  // the panels below stay
    EXPECT_FALSE(term->CursorVisible());

    // F2 closes the help and saves in the same turn.
    term->Press(Key::kF2);
    ASSERT_TRUE(term->WaitForText(19, 2, kPositionSaved)) << term->ScreenText();
    ASSERT_TRUE(Settle(*term));
    EXPECT_EQ(rowsFrom3(), before) << term->ScreenText();  // the screen as before the help
    EXPECT_FALSE(term->CursorVisible());
    Leave(*term);
}

}  // namespace
}  // namespace vartomel::testing

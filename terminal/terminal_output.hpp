#pragma once
// The terminal console's output layer: it keeps what the terminal shows and
// turns each presented screen into the bytes that change the terminal from
// that to the new screen, with a table of the terminal's control strings:
// read from its terminfo description (terminal_terminfo.cpp) or, for the
// emulator of a web page, built in as plain data. The renderer itself knows
// no terminfo. It scrolls a band of rows when the screen says it moved (a
// scroll region and an index or a delete-line, or delete- and insert-line),
// rewrites where the terminal offers neither, chooses the shortest cursor
// move, sends a colour only when it changes, and keeps one cursor position
// saved for a place that changes frame after frame (the clock's seconds).
//
// It writes nothing itself: the bytes of a frame go to a buffer the caller
// sends in one write(), to a terminal or to an emulator in a test.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen_cells.hpp"
#include "terminal/terminal_colours.hpp"

namespace vartomel {

// A terminal's control strings as terminfo describes it, with any padding
// taken out, and empty where the terminal has none; a test may build one by
// hand.
struct TerminalControls {
    // Reads the description of the terminal type in TERM (or of `type`)
    // (terminal_terminfo.cpp, the one place that asks terminfo).
    // Throws std::runtime_error naming the type when terminfo has no such
    // type, or no database.
    static TerminalControls FromTerminfo(const char* type = nullptr);

    // The string with its parameters filled in, padding taken out, by the
    // renderer's own interpreter of terminfo's parameter language
    // (terminal_parameters.cpp); empty where the string needs what it does
    // not know.
    static std::string With(const std::string& control, int first, int second = 0);

    std::string cursorAddress;     // cup: row, column from 0
    std::string columnAddress;     // hpa: column from 0
    std::string rowAddress;        // vpa: row from 0
    std::string cursorHome;        // home
    std::string carriageReturn;    // cr
    std::string cursorLeft;        // cub1
    std::string cursorRight;       // cuf1
    std::string cursorUp;          // cuu1
    std::string cursorLeftBy;      // cub
    std::string cursorRightBy;     // cuf
    std::string cursorUpBy;        // cuu
    std::string cursorDownBy;      // cud
    std::string saveCursor;        // sc
    std::string restoreCursor;     // rc
    std::string scrollRegion;      // csr: top, bottom row from 0
    std::string scrollUp;          // ind
    std::string scrollUpBy;        // indn
    std::string deleteLine;        // dl1
    std::string deleteLines;       // dl
    std::string insertLine;        // il1
    std::string insertLines;       // il
    std::string clearScreen;       // clear (also moves the cursor home)
    std::string attributesOff;     // sgr0
    std::string bold;              // bold
    std::string blink;             // blink
    std::string reverse;           // rev
    std::string foreground;        // setaf (ANSI colour numbers)
    std::string background;        // setab
    std::string foregroundPc;      // setf (PC colour numbers), when setaf is missing
    std::string backgroundPc;      // setb
    std::string cursorInvisible;   // civis
    std::string cursorNormal;      // cnorm
    std::string enterScreen;       // smcup
    std::string leaveScreen;       // rmcup
    std::string keypadOn;          // smkx
    std::string keypadOff;         // rmkx
    std::string autoMarginsOff;    // rmam
    std::string autoMarginsOn;     // smam
    std::string repeatLast;        // rep: a character, then it again up to a count in all
    std::string eraseCharacters;   // ech: blanks from the cursor on, which stays
    std::string pasteOn;           // BE (extended): bracketed paste on, DECSET 2004
    std::string pasteOff;          // BD
    bool autoMargins = false;      // am: writing the last column moves to the next row
    bool lateWrap = false;         // xenl: ... only with the next character
    bool backColourErase = false;  // bce: erased cells take the current background
    int colours = 0;               // colors
    int width = 0;                 // cols, for when the size cannot be asked
    int height = 0;                // lines

    // The key sequences the terminal sends, with their curses key codes:
    // every key of the description that starts with ESC.
    struct Key {
        std::string sequence;
        int keyCode;
    };
    std::vector<Key> keys;
};

// The colours the terminal's description offers for the PC palette.
ColourMode ColourModeOf(const TerminalControls& controls);

// The UTF-8 bytes drawn for a code page 852 byte.
struct Glyph {
    std::array<char, 4> bytes{};
    std::uint8_t size = 0;
    bool blank = false;  // a space: only its background shows
};
using GlyphTable = std::array<Glyph, 256>;

// The glyph of every byte. With checkWidth, a character the C library's
// locale does not count as one column wide would shift the rest of its row,
// and is drawn as a question mark instead.
GlyphTable MakeGlyphTable(bool checkWidth);

class TerminalRenderer {
  public:
    TerminalRenderer(TerminalControls controls, ColourMode mode, const GlyphTable& glyphs);

    // What makes the terminal ready: its full-screen mode, keypad keys, auto
    // margins off and bracketed paste on where it can. Everything after it is drawn anew.
    std::string EnterBytes();
    // What gives the terminal back as it was: scroll region, attributes,
    // margins, bracketed paste, keypad, the normal screen and a visible
    // cursor.
    std::string LeaveBytes() const;

    // Appends to out the bytes that turn what the terminal shows into image.
    void Render(const ScreenImage& image, std::string& out);

    // The terminal's size; 80x50 until told. A terminal larger than the
    // screen shows it centred, with the cells around it blank in the
    // screen's own background (the black of a cleared PC screen); a new
    // size that moves the screen draws everything anew. Putting the scroll
    // region back to the whole terminal needs the height too.
    void SetTerminalSize(int columns, int rows);

    // Something else drew on the terminal, or it changed its size: the next
    // Render draws everything, and nothing is assumed of the terminal's
    // state (attributes, cursor, scroll region, saved cursor).
    void Invalidate();

  private:
    // How a cell, or the terminal's current attributes, look: colour numbers
    // (kDefaultColour for the terminal's own), bold, blink, reverse video.
    struct Pen {
        int foreground = kDefaultColour;
        int background = kDefaultColour;
        bool bold = false;
        bool blink = false;
        bool reverse = false;
        friend bool operator==(const Pen&, const Pen&) = default;
    };
    static constexpr int kDefaultColour = -1;
    // What a cell shows, packed: glyph byte, pen, blank; kUnknown is never
    // what a cell shows.
    using Look = std::uint32_t;
    static constexpr Look kUnknown = 0xFFFFFFFF;

    Pen PenOf(std::uint8_t attribute) const;
    Look LookOf(const ScreenCell& cell) const;
    Look BlankLook(const Pen& pen) const;
    static Pen PenOfLook(Look look);
    static bool IsBlank(Look look);

    void ClearAll(const ScreenImage& image, std::string& out);
    bool HasMargins() const {
        return terminalColumns_ > kScreenColumns || terminalRows_ > kScreenRows;
    }
    bool MarginsErased() const;
    void PaintSides(int firstRow, int lastRow, std::string& out);
    void PaintMargin(int row, int first, int last, std::string& out);
    std::string AddressOnTerminal(int column, int row) const;
    void Scroll(const ScreenImage& image, std::string& out);
    void ShiftShown(int firstRow, int lastRow, int lines, Look erased);
    void SetPen(Pen wanted, bool blank, std::string& out);
    void AppendAttributes(const std::string& sequence, std::string& out);
    void MoveTo(int column, int row, const ScreenCells& cells, std::string& out);
    void PutGlyph(int column, int row, Look look, std::uint8_t character, std::string& out);
    void ShowCursor(bool visible, std::string& out);
    int RunLength(const ScreenImage& image, int column, int row, Look look) const;
    int ErasedLength(const ScreenImage& image, int column, int row, Look look, int run) const;
    void LeavePenForInput(const ScreenImage& image, std::string& out);

    TerminalControls controls_;
    ColourMode mode_;
    GlyphTable glyphs_;
    // The look of a character in each attribute (without the character),
    // or its blank look where the character cannot show; and the look of a
    // blank in each attribute.
    std::array<Look, 256> inkLooks_{};
    std::array<Look, 256> blankLooks_{};
    // The strings that set each of the 16 colours.
    std::array<std::string, 16> foregrounds_;
    std::array<std::string, 16> backgrounds_;
    // What turns bold, blink and reverse video off one by one; empty where
    // only sgr0 does, which turns off everything.
    std::string boldOff_;
    std::string blinkOff_;
    std::string reverseOff_;
    bool marginsOff_ = false;  // auto margins were turned off on entering
    // What follows a character to repeat it up to n characters in all
    // (rep), by n; empty where the terminal cannot.
    std::array<std::string, kScreenColumns + 1> repeatTails_;
    // What shows the cursor again after civis once cnorm has been sent
    // (empty: cnorm each time), and whether it has been since the terminal
    // was last known.
    std::string cursorShownAgain_;
    bool cursorMadeNormal_ = false;

    // What the terminal shows and its state; each part may be unknown.
    std::array<Look, kScreenCells> shown_{};
    bool shownValid_ = false;
    // The cells a row of shown_ was drawn from, where the row is known to
    // show exactly them: a row whose cells are the same again is skipped
    // without looking at its cells one by one.
    ScreenCells drawnCells_{};
    std::array<bool, kScreenRows> rowDrawn_{};
    Pen pen_;
    bool penKnown_ = false;
    int cursorColumn_ = 0;  // 1..80, 0 when unknown
    int cursorRow_ = 0;
    int cursorVisible_ = -1;  // 0 or 1, -1 when unknown
    int regionTop_ = 0;       // the scroll region, 0 when unknown
    int regionBottom_ = 0;
    bool regionSet_ = false;  // a scroll region was ever sent
    int terminalRows_ = kScreenRows;
    int terminalColumns_ = kScreenColumns;
    // Cells of the terminal left of and above the screen.
    int originColumn_ = 0;
    int originRow_ = 0;
    // How the cells around the screen look: blanks in the screen's background.
    Pen marginPen_;
    // The saved cursor, set where the first change of two frames in a row
    // was, with the pen and the cursor's visibility of that moment.
    int savedColumn_ = 0;  // 0 when nothing is saved
    int savedRow_ = 0;
    Pen savedPen_;
    int savedVisible_ = -1;
    int lastFirstColumn_ = 0;  // the first changed cell of the last frame
    int lastFirstRow_ = 0;
    // The cursor the last frame left: its visibility (-1 unknown) and place.
    int lastCursorVisible_ = -1;
    int lastCursorColumn_ = 0;
    int lastCursorRow_ = 0;
    std::size_t attributesEnd_ = std::string::npos;  // out's size after the last attributes
    // Where the attributes set for the frame's last run of blanks end in
    // out, while only blanks followed them (npos otherwise): a foreground
    // added there costs the blanks nothing.
    std::size_t blankAttributesEnd_ = std::string::npos;
};

}  // namespace vartomel

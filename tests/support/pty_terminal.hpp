#pragma once
// A real terminal for end-to-end tests: runs a program in a pseudo terminal
// and feeds everything it writes into libvterm, so that a test reads each
// cell as a player would see it (character, palette colours, bold, blink),
// the cursor and the terminal modes, and types keys that arrive encoded the
// way a terminal encodes them. Terminal queries (cursor position and the
// like) are answered by libvterm through the pty, as a real terminal would.
//
// Positions count from 1, column first, like the game's own screen
// positions. Every wait has a deadline, so a program that stalls fails the
// test instead of hanging it; a child still running when the harness goes
// away is killed and reaped. The terminal can be closed while the program
// runs (CloseMaster), as when the player closes the terminal window.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace vartomel::testing {

class PtyTerminal {
  public:
    using Duration = std::chrono::milliseconds;

    struct Options {
        std::string program;                 // path of the executable (not searched in PATH)
        std::vector<std::string> arguments;  // argv[1] onwards
        std::string workingDirectory;        // empty: the caller's
        // Set after the minimal environment (PATH, HOME, TERM=xterm-256color,
        // LC_ALL=C.UTF-8); a name given here replaces the default.
        std::vector<std::pair<std::string, std::string>> environment;
        int columns = 80;
        int rows = 50;
        // Removes workingDirectory (which must then be empty) in the child
        // after changing into it and before exec, so that the program starts
        // in a current directory that no longer exists.
        bool removeWorkingDirectory = false;
    };

    // Colour values of a cell besides the palette indices 0-255.
    static constexpr int kDefaultColour = -1;  // the terminal's default colour
    static constexpr int kRgbColour = -2;      // a direct (24-bit) colour

    struct Cell {
        char32_t codePoint = U' ';  // first code point; a blank for an empty cell
        std::string text;           // UTF-8 of all code points of the cell
        int foreground = kDefaultColour;
        int background = kDefaultColour;
        bool bold = false;
        bool blink = false;
        bool reverse = false;
    };

    struct Position {
        int column = 0;
        int row = 0;
        friend bool operator==(const Position&, const Position&) = default;
    };

    struct ExitStatus {
        bool exited = false;  // ended through exit(); code holds its status
        int code = -1;
        int signal = 0;         // the signal that ended it, 0 if none
        bool timedOut = false;  // did not end in time and was killed
    };

    enum class Key {
        kEnter,
        kEscape,
        kBackspace,
        kTab,
        kUp,
        kDown,
        kLeft,
        kRight,
        kHome,
        kEnd,
        kPageUp,
        kPageDown,
        kDelete,
        kInsert,
        kF1,
        kF2,
        kF3,
        kF4,
        kF5,
    };

    // Starts the program; throws std::system_error if the pty cannot be made.
    explicit PtyTerminal(Options options);
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    // A few seconds; more when built with AddressSanitizer, which slows
    // start-up and drawing several times over.
    static Duration DefaultTimeout();

    // The screen as the emulator holds it now.
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    Cell CellAt(int column, int row) const;
    // The UTF-8 text of `length` cells from (column, row); empty cells read as blanks.
    std::string Text(int column, int row, int length) const;
    std::string RowText(int row) const;
    // Every row, numbered, without trailing blanks: for failure messages.
    std::string ScreenText() const;
    // The first position, in reading order, where a row holds the text.
    std::optional<Position> Find(std::string_view text) const;
    Position Cursor() const;
    bool CursorVisible() const { return cursorVisible_; }
    bool AltScreenActive() const { return altScreen_; }
    // The pty's modes as the program (or the kernel's defaults) left them;
    // nothing after CloseMaster.
    std::optional<termios> Modes() const;
    // Lines by which the whole screen (not a scrolling region) has moved up.
    int ScrolledLines() const { return scrolledLines_; }

    // Bytes the program has written to the terminal since the start or the
    // last reset, and everything it has written since the start.
    std::uint64_t BytesWritten() const { return bytesWritten_; }
    void ResetByteCount() { bytesWritten_ = 0; }
    const std::string& Output() const { return output_; }

    // Keys, sent as the terminal sends them in its current modes.
    void Type(std::string_view utf8);
    void Press(Key key);
    void PressCtrlC();
    // Pastes the text as the terminal does: between the bracketed paste
    // markers when the program has asked for them, else as typed.
    void Paste(std::string_view utf8);
    void SendBytes(std::string_view bytes);

    // Reads what the program writes until the predicate holds; false when
    // the timeout passes first, or when the terminal is closed (by the
    // program or by CloseMaster) and the predicate still does not hold.
    bool WaitFor(const std::function<bool()>& predicate, Duration timeout = DefaultTimeout());
    bool WaitForText(int column, int row, std::string_view text,
                     Duration timeout = DefaultTimeout());
    // Waits until the program has written nothing for `quiet`; false when
    // the timeout passes first.
    bool WaitQuiet(Duration quiet, Duration timeout = DefaultTimeout());
    // Waits for the program to end, reading its output meanwhile, and reads
    // what is left; kills it when it does not end in time.
    ExitStatus WaitExit(Duration timeout = DefaultTimeout());
    bool Running() const { return pid_ > 0; }
    // The program's process id while it runs, -1 after.
    pid_t Pid() const { return pid_; }

    // Changes the window size; the kernel sends SIGWINCH to the program.
    // Not after CloseMaster.
    void Resize(int columns, int rows);

    // Sends a signal to the program itself (not to its process group), as
    // `kill` from another terminal would.
    void Signal(int signalNumber);
    // Closes the terminal, as closing its window does: the kernel hangs up
    // the program's side, sending SIGHUP to the program, whose reads then
    // fail and whose writes go nowhere. Nothing more is read into the screen,
    // which keeps what it showed, and keys are no longer sent; WaitExit still
    // waits for the program and gives its status.
    void CloseMaster();

  private:
    // Reads output for at most `timeout`, then sends the terminal's answers;
    // true if anything arrived.
    bool Pump(Duration timeout);
    bool ReadOutput(Duration timeout);
    void FlushInput();
    void KillAndReap();
    bool Reap(bool block);

    Options options_;
    int columns_;
    int rows_;
    int master_ = -1;
    pid_t pid_ = -1;
    bool endOfOutput_ = false;
    ExitStatus status_;
    VTerm* vterm_ = nullptr;
    VTermScreen* screen_ = nullptr;
    std::string pendingInput_;
    std::string output_;
    std::uint64_t bytesWritten_ = 0;
    std::chrono::steady_clock::time_point lastOutput_;
    bool cursorVisible_ = true;
    bool altScreen_ = false;
    int scrolledLines_ = 0;

    friend struct PtyTerminalCallbacks;
};

// Number of code points in a UTF-8 text (the cells it takes on the screen
// for the characters the game uses).
int CodePointCount(std::string_view utf8);

}  // namespace vartomel::testing

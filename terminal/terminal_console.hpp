#pragma once
// The console on a real terminal, through an output layer of its own on the
// terminal's terminfo description (terminal_output) and a key reader of its
// own (terminal_input). It owns the terminal from construction to Restore
// (or destruction): full-screen mode, keys unbuffered and unechoed, keypad
// keys. From construction to destruction SIGINT, SIGTERM, SIGHUP and
// SIGQUIT only note a quit, which the next key wait reports; SIGWINCH
// redraws, SIGTSTP (Ctrl-Z) gives the terminal back while the game is
// stopped, SIGCONT after any other stop takes it again and repaints, and
// every other signal that ends the process gives the terminal back first.
// Only one may exist at a time.
//
// The game screen occupies 80x50 cells, in the middle of a larger terminal
// with the cells around it cleared in the screen's black; a smaller terminal
// shows a notice instead and the game waits, ignoring keys, until it is
// enlarged.
//
// This file reads keys, writes each frame in one write() and handles the
// terminal's events. How the PC colours are shown is in terminal_colours,
// the process set-up it relies on (locale, signals) in terminal_process, its
// texts in terminal_texts.

#include <termios.h>

#include <optional>
#include <string>
#include <utility>

#include "platform/console.hpp"
#include "platform/screen_cells.hpp"
#include "terminal/terminal_ending_signals.hpp"
#include "terminal/terminal_input.hpp"
#include "terminal/terminal_output.hpp"
#include "terminal/terminal_process.hpp"

namespace vartomel {

class TerminalConsole final : public Console {
  public:
    // Takes over the terminal on stdin and stdout. Throws std::runtime_error
    // when there is no UTF-8 locale or the terminal cannot be used.
    TerminalConsole();
    ~TerminalConsole() override;

    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    void Present(const ScreenImage& image) override;
    KeyEvent WaitKey(int timeoutMs) override;
    void Finish(const std::vector<std::string>& closingLines) override;

    // Gives the terminal back: normal screen, visible cursor, its own modes.
    // Safe to call more than once, and from a destructor during unwinding;
    // never throws. The signals stay caught until destruction, so that a
    // hang-up while the game winds down (writing its files) cannot cut it
    // short.
    void Restore() noexcept;

  private:
    bool TooSmall() const;
    void ReadSize();
    void ShowSizeNotice();
    void Draw(bool everything, RowScroll scroll = {});
    void Repaint();
    void Suspend();
    void TakeTerminalAgain();
    void NoteRestore();
    void Send(const std::string& frame) noexcept;
    // What happened while waiting: nothing (a timeout), input, or the input is gone.
    enum class Wait { kTimeout, kInput, kGone, kSignal };
    Wait WaitForInput(int timeoutMs);

    TerminalControls controls_;
    TerminalRenderer renderer_;
    KeyDecoder keys_;
    struct termios savedModes_ {};
    struct termios gameModes_ {};
    bool active_ = false;      // the terminal is ours: between the constructor and Restore
    bool outputGone_ = false;  // a write failed for good (the terminal was closed)
    int columns_ = kScreenColumns;
    int rows_ = kScreenRows;
    // The frame being written, kept so that its memory is reused.
    std::string out_;
    // What goes out before the next frame: the terminal's set-up.
    std::string unsent_;

    // Installed last in the constructor, blocked outside the key wait.
    QuitSignalHandlers quitSignals_;
    TerminalSignalHandlers terminalSignals_;
    EndingSignalHandlers endingSignals_;
    BlockedSignals blocked_;
    // What the ending signals' handler was last given to send.
    std::string restoreBytes_;

    // What the game presented last, to show again after a resize.
    ScreenCells image_{};
    int cursorColumn_ = 1;
    int cursorRow_ = 1;
    bool cursorVisible_ = false;
    CellPlace ticking_{};
    bool haveImage_ = false;

    // The terminal size the notice was drawn for, while it is shown.
    std::optional<std::pair<int, int>> noticeSize_;
};

}  // namespace vartomel

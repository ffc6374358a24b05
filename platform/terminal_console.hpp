#pragma once
// The console on a real terminal, through ncursesw. It owns the terminal from
// construction to Restore (or destruction): alternate screen, cbreak mode,
// keypad keys. From construction to destruction SIGINT, SIGTERM and SIGHUP
// only note a quit, which the next key wait reports. Only one may exist at a
// time.
//
// The game screen occupies the top-left 80x50 cells; a smaller terminal shows
// a notice instead and the game waits, ignoring keys, until it is enlarged.
//
// This file draws and reads keys. How the PC colours are shown is in
// terminal_colours, the process set-up it relies on (locale, terminfo, quit
// signals) in terminal_process, its texts in terminal_texts.

#include <array>
#include <optional>
#include <utility>

#include "platform/console.hpp"
#include "platform/screen_cells.hpp"
#include "platform/terminal_colours.hpp"
#include "platform/terminal_process.hpp"

struct screen;  // ncurses' SCREEN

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

    // Gives the terminal back: normal screen, visible cursor. Safe to call
    // more than once, and from a destructor during unwinding; never throws.
    // The quit signals stay caught until destruction, so that a hang-up
    // while the game winds down (writing its files) cannot cut it short.
    void Restore() noexcept;

  private:
    bool TooSmall() const;
    void ShowSizeNotice();
    void Draw(bool everything);
    void Repaint();
    KeyEvent WaitKeyOnTerminal(int timeoutMs);

    ::screen* screen_ = nullptr;
    bool active_ = false;  // curses mode is on: between the constructor and Restore
    ColourMode colourMode_ = ColourMode::kNone;
    // The wide character drawn for each code page 852 byte, built once the
    // UTF-8 locale is set.
    std::array<wchar_t, 256> glyphs_{};
    // Installed last in the constructor, over ncurses' own handlers; put
    // back after delscreen.
    QuitSignalHandlers quitSignals_;

    // What the game presented last, to show again after a resize.
    ScreenCells image_{};
    int cursorColumn_ = 1;
    int cursorRow_ = 1;
    bool cursorVisible_ = false;
    bool haveImage_ = false;

    // What stdscr holds now; drawnValid_ is false after the notice or a
    // resize, when everything has to be drawn again.
    ScreenCells drawn_{};
    bool drawnValid_ = false;
    int cursorShown_ = -1;  // what curs_set was last told, -1 before the first call

    // The terminal size the notice was drawn for, while it is shown.
    std::optional<std::pair<int, int>> noticeSize_;
};

}  // namespace vartomel

#pragma once
// What the terminal console sets up in the process around curses: a UTF-8
// locale, a terminal type terminfo knows, and handlers that turn the quit
// signals (SIGINT, SIGTERM, SIGHUP) into a request to quit.

#include <signal.h>

#include <array>

namespace vartomel {

// Sets the locale from the environment; when that one is not UTF-8, tries
// C.UTF-8. Throws std::runtime_error when neither is available.
void UseUtf8Locale();

// newterm fails on a terminal type terminfo does not know, and leaks what it
// set up; asking terminfo first gives a clear message and no leak. Throws
// std::runtime_error naming the type in TERM.
void CheckTerminalType();

// Sends the current terminal's "cursor normal" string, if it has one.
void ShowNormalCursor() noexcept;

// While installed, SIGINT, SIGTERM and SIGHUP only note that the player wants
// to quit; the console asks QuitNoted at each key wait. The handlers have no
// SA_RESTART, so a signal also interrupts the wait. The note is one flag for
// the whole process, so only one may be installed at a time.
class QuitSignalHandlers {
  public:
    QuitSignalHandlers() = default;
    ~QuitSignalHandlers() { Restore(); }

    QuitSignalHandlers(const QuitSignalHandlers&) = delete;
    QuitSignalHandlers& operator=(const QuitSignalHandlers&) = delete;

    // Clears the note and installs the handlers, keeping the actions they
    // replace. Installed after initscr, they replace the handlers ncurses
    // sets up for SIGINT and SIGTERM.
    void Install();
    // Puts the replaced actions back; nothing when not installed.
    void Restore() noexcept;

    // A quit signal arrived since Install.
    bool QuitNoted() const noexcept;

  private:
    static constexpr std::array kSignals = {SIGINT, SIGTERM, SIGHUP};

    std::array<struct sigaction, kSignals.size()> previous_{};
    bool installed_ = false;
};

}  // namespace vartomel

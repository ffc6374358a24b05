#pragma once
// What the terminal console sets up in the process around the terminal: a
// UTF-8 locale, handlers that turn the quit signals (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT) into a request to quit and the window, suspend and
// continue signals (SIGWINCH, SIGTSTP, SIGCONT) into notes, and the blocking
// of all of them outside the console's key wait. The signals that end the
// process at once are in terminal_ending_signals.

#include <signal.h>

#include <array>
#include <optional>

#include "platform/signal_policy.hpp"

namespace vartomel {

// Sets the locale's character type from the environment; when that one is
// not UTF-8, tries C.UTF-8. Throws std::runtime_error when neither is
// available.
void UseUtf8Locale();

// While installed, SIGINT, SIGTERM, SIGHUP and SIGQUIT (Ctrl-C, `kill`, a
// closed terminal, Ctrl-\ ; the signals of SignalPolicy::kGameInTerminal)
// only note that the player wants to quit, which ends the game as END does,
// the save set packed, and one ignored at the start stays ignored; the
// console asks QuitNoted at each key wait. The handlers have no SA_RESTART, so a signal
// also interrupts the wait. The note is one flag for
// the whole process, so only one may be installed at a time.
class QuitSignalHandlers {
  public:
    QuitSignalHandlers() = default;
    ~QuitSignalHandlers() { Restore(); }

    QuitSignalHandlers(const QuitSignalHandlers&) = delete;
    QuitSignalHandlers& operator=(const QuitSignalHandlers&) = delete;

    // Clears the note and installs the handlers, keeping the actions they
    // replace.
    void Install();
    // Puts the replaced actions back; nothing when not installed.
    void Restore() noexcept;

    // A quit signal arrived since Install.
    bool QuitNoted() const noexcept;

  private:
    std::optional<NotedSignals> noted_;
};

// The same for the terminal's own signals: SIGWINCH (the window changed its
// size), SIGTSTP (the player asked to suspend, Ctrl-Z) and SIGCONT (the
// process goes on after a stop of any kind, such as a SIGSTOP from
// elsewhere, after which a shell may have put the terminal in its own modes
// and drawn over the screen). Each note is taken once.
class TerminalSignalHandlers {
  public:
    TerminalSignalHandlers() = default;
    ~TerminalSignalHandlers() { Restore(); }

    TerminalSignalHandlers(const TerminalSignalHandlers&) = delete;
    TerminalSignalHandlers& operator=(const TerminalSignalHandlers&) = delete;

    void Install();
    void Restore() noexcept;

    bool TakeResize() noexcept;
    bool TakeSuspend() noexcept;
    bool TakeContinue() noexcept;

  private:
    static constexpr std::array kSignals = {SIGWINCH, SIGTSTP, SIGCONT};

    std::array<struct sigaction, kSignals.size()> previous_{};
    bool installed_ = false;
};

// Blocks the quit and terminal signals, and the ending signals that come
// from elsewhere, from Block to Unblock (or destruction), so that they arrive only while the
// console waits for a key: a frame is never cut short by one, and none can slip in between the
// console's look at the notes and its wait.
class BlockedSignals {
  public:
    BlockedSignals() = default;
    ~BlockedSignals() { Unblock(); }

    BlockedSignals(const BlockedSignals&) = delete;
    BlockedSignals& operator=(const BlockedSignals&) = delete;

    void Block();
    void Unblock() noexcept;
    // The mask to wait with: the one from before Block.
    const sigset_t& WaitMask() const { return previous_; }

  private:
    sigset_t previous_{};
    bool blocked_ = false;
};

}  // namespace vartomel

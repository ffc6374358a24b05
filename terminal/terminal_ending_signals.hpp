#pragma once
// The signals that end the process without asking the game (SIGPIPE,
// SIGUSR1, SIGALRM, SIGXCPU, SIGABRT, SIGTRAP, SIGSEGV and every other of
// signal(7) whose default action terminates, with or without a core, but
// SIGKILL, which cannot be caught): while the console owns the terminal, each first gives
// the terminal back and then ends the process with the action it had before,
// normally its default one, so that the exit status (and a core, where the
// signal makes one) is what a caller expects. The quit signals (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT) are not among them: they end the game as END
// does (terminal_process).
//
// A handler may only use async-signal-safe calls, so what it sends and the
// modes it sets are prepared beforehand: the console hands them over each
// time they change (SetTerminalRestore), and the handler writes them with
// write(2) and puts the modes back with tcsetattr.

#include <signal.h>
#include <termios.h>

#include <string_view>

namespace vartomel {

class EndingSignalHandlers {
  public:
    EndingSignalHandlers() = default;
    ~EndingSignalHandlers() { Restore(); }

    EndingSignalHandlers(const EndingSignalHandlers&) = delete;
    EndingSignalHandlers& operator=(const EndingSignalHandlers&) = delete;

    // Installs the handlers, keeping the actions they replace. A signal the
    // process ignores (as `nohup` or a shell may have arranged) stays ignored.
    void Install();
    // Puts the replaced actions back; nothing when not installed.
    void Restore() noexcept;

    // What gives the terminal back: the bytes sent to standard output and
    // the modes set on it. Bytes beyond the room kept for them are left out
    // (the modes are still set); a terminal description's leaving strings
    // are a small part of it.
    static void SetTerminalRestore(std::string_view bytes, const termios& modes) noexcept;
    // The terminal is not the console's (before it takes it, while the game
    // is suspended, after it gave it back): a handler leaves it alone.
    static void ClearTerminalRestore() noexcept;

    // The signals blocked outside the console's key wait, like the quit
    // signals, so that a handler never writes into the middle of a frame:
    // those that only come from elsewhere. A signal the process raises
    // itself (a fault, SIGABRT, SIGXFSZ from a write beyond the file size
    // limit) cannot wait and is not among them.
    static void AddBlocked(sigset_t& set) noexcept;
};

}  // namespace vartomel

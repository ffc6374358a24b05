#include "terminal/terminal_process.hpp"

#include <langinfo.h>

#include <clocale>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include "terminal/terminal_ending_signals.hpp"

namespace vartomel {

// ---- locale ----

namespace {

bool CodesetIsUtf8() {
    // The answer follows the current LC_CTYPE, so it is only meaningful after a setlocale call;
    // the comparison is case-sensitive.
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace

// Only the character type is taken from the environment: it is all the
// console asks of the locale (the UTF-8 test and the width of the glyphs),
// and loading every other part of a locale would slow the start.
void UseUtf8Locale() {
    std::setlocale(LC_CTYPE, "");
    if (CodesetIsUtf8()) return;
    if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && CodesetIsUtf8()) return;
    throw std::runtime_error(
        "the terminal needs a UTF-8 locale, and neither the one set in the environment nor "
        "C.UTF-8 is available; set LANG or LC_ALL to a UTF-8 locale");
}

// ---- signals ----

namespace {

// The one thing a handler may touch.
volatile std::sig_atomic_t gQuitSignal = 0;
volatile std::sig_atomic_t gResized = 0;
volatile std::sig_atomic_t gSuspend = 0;
volatile std::sig_atomic_t gContinued = 0;

extern "C" void NoteQuitSignal(int signalNumber) {
    gQuitSignal = signalNumber;
}

extern "C" void NoteTerminalSignal(int signalNumber) {
    if (signalNumber == SIGWINCH) gResized = 1;
    if (signalNumber == SIGTSTP) gSuspend = 1;
    if (signalNumber == SIGCONT) gContinued = 1;
}

// Slot i of previous holds the old action of signals[i], so RestoreHandlers must get the same pair
// of arrays. Installing twice without a restore would save our own handler as the old one.
template <std::size_t N>
void InstallHandler(const std::array<int, N>& signals, void (*handler)(int),
                    std::array<struct sigaction, N>& previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (std::size_t i = 0; i < N; ++i) sigaction(signals[i], &action, &previous[i]);
}

template <std::size_t N>
void RestoreHandlers(const std::array<int, N>& signals,
                     const std::array<struct sigaction, N>& previous) noexcept {
    for (std::size_t i = 0; i < N; ++i) sigaction(signals[i], &previous[i], nullptr);
}

}  // namespace

void QuitSignalHandlers::Install() {
    gQuitSignal = 0;
    noted_.reset();
    noted_.emplace(SignalPolicy::kGameInTerminal, NoteQuitSignal);
}

void QuitSignalHandlers::Restore() noexcept {
    noted_.reset();
}

bool QuitSignalHandlers::QuitNoted() const noexcept {
    return gQuitSignal != 0;
}

void TerminalSignalHandlers::Install() {
    gResized = 0;
    gSuspend = 0;
    gContinued = 0;
    InstallHandler(kSignals, NoteTerminalSignal, previous_);
    installed_ = true;
}

void TerminalSignalHandlers::Restore() noexcept {
    if (!installed_) return;
    installed_ = false;
    RestoreHandlers(kSignals, previous_);
}

bool TerminalSignalHandlers::TakeResize() noexcept {
    if (gResized == 0) return false;
    // Cleared before the caller acts, so a resize during its redraw is noted anew. Several before
    // one take count as one.
    gResized = 0;
    return true;
}

// The handler replaces SIGTSTP's default stop, so the process runs on until the caller acts on
// this.
bool TerminalSignalHandlers::TakeSuspend() noexcept {
    if (gSuspend == 0) return false;
    gSuspend = 0;
    return true;
}

bool TerminalSignalHandlers::TakeContinue() noexcept {
    if (gContinued == 0) return false;
    gContinued = 0;
    return true;
}

void BlockedSignals::Block() {
    sigset_t block;
    sigemptyset(&block);
    for (const int signalNumber : SignalsOf(SignalPolicy::kGameInTerminal))
        sigaddset(&block, signalNumber);
    for (const int signalNumber : {SIGWINCH, SIGTSTP, SIGCONT}) sigaddset(&block, signalNumber);
    EndingSignalHandlers::AddBlocked(block);
    sigprocmask(SIG_BLOCK, &block, &previous_);
    blocked_ = true;
}

void BlockedSignals::Unblock() noexcept {
    if (!blocked_) return;
    blocked_ = false;
    // Setting the whole old mask keeps blocked whatever was blocked before Block. Pending signals
    // arrive here, under the actions installed at this moment.
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace vartomel

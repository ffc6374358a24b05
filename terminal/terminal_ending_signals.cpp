#include "terminal/terminal_ending_signals.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>

namespace vartomel {

namespace {

// Signals that come only from elsewhere (another process, a timer, the
// kernel's limits), which may wait for the key wait.
constexpr std::array kFromElsewhere = {
    SIGPIPE,   SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO, SIGPWR,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};
// Signals the process raises itself, at once, which cannot wait: a trap
// among them, which a blocked mask would hand to the default action unseen.
// (SIGTRAP is no fault in the sense below: after a breakpoint the program
// would run on past it, so it is raised again like a signal sent.)
constexpr std::array kRaisedHere = {
    SIGXFSZ, SIGABRT, SIGSYS, SIGTRAP, SIGSEGV, SIGBUS, SIGFPE, SIGILL,
#ifdef SIGEMT
    SIGEMT,
#endif
};

// A fault the hardware reports: returning from the handler runs the faulting
// instruction again, which faults again under the action put back.
bool IsFault(int signalNumber) {
    return signalNumber == SIGSEGV || signalNumber == SIGBUS || signalNumber == SIGFPE ||
           signalNumber == SIGILL;
}

template <typename Visit>
void ForEachEndingSignal(Visit visit) {
    for (const int signalNumber : kFromElsewhere) visit(signalNumber);
    for (const int signalNumber : kRaisedHere) visit(signalNumber);
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) visit(signalNumber);
}

// What a handler sends and sets. There are two, so that the console fills
// one while a handler may read the other; gCurrent names the one in force.
struct TerminalRestore {
    std::array<char, 1024> bytes{};
    std::size_t size = 0;
    termios modes{};
    bool owned = false;
};
TerminalRestore gRestores[2];
volatile std::sig_atomic_t gCurrent = 0;
// Set by the first handler that gave the terminal back, so that a second
// signal in the meantime does not send it all again.
volatile std::sig_atomic_t gRestored = 0;

// The actions the handlers replaced, which a handler puts back before the
// signal takes its course; global because the handler needs them.
constexpr int kSignalSlots = 65;
struct sigaction gPrevious[kSignalSlots];
bool gInstalled[kSignalSlots];

// Room for the handlers when the stack itself has overflowed, set up only
// when nobody else (a sanitizer) has one.
alignas(16) char gAlternateStack[64 * 1024];
bool gOwnAlternateStack = false;

void WriteAll(const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes, size);
        if (written > 0) {
            bytes += written;
            size -= static_cast<std::size_t>(written);
        } else if (!(written < 0 && errno == EINTR)) {
            return;  // the terminal is gone, or would block: nothing more to do
        }
    }
}

void GiveTerminalBack() {
    if (gRestored != 0) return;
    gRestored = 1;
    const TerminalRestore& restore = gRestores[gCurrent];
    if (!restore.owned) return;
    // CAN ends a control sequence that the signal may have cut short, so
    // that the bytes after it are read from their start; elsewhere it is
    // ignored.
    WriteAll("\x18", 1);
    WriteAll(restore.bytes.data(), restore.size);
    ::tcsetattr(STDOUT_FILENO, TCSANOW, &restore.modes);
}

extern "C" void EndAfterGivingTheTerminalBack(int signalNumber, siginfo_t* info, void*) {
    const int savedErrno = errno;
    GiveTerminalBack();
    if (signalNumber > 0 && signalNumber < kSignalSlots)
        sigaction(signalNumber, &gPrevious[signalNumber], nullptr);
    // A fault comes again when the handler returns; a signal sent, or
    // raised, is raised again, now under the old action.
    if (!(IsFault(signalNumber) && info != nullptr && info->si_code > 0)) {
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signalNumber);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
        ::raise(signalNumber);
    }
    errno = savedErrno;
}

void Publish(const TerminalRestore& restore) noexcept {
    const int next = 1 - gCurrent;
    gRestores[next] = restore;
    // The handler must see the slot whole before it is named.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    gCurrent = next;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

}  // namespace

void EndingSignalHandlers::Install() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
        stack_t own{};
        own.ss_sp = gAlternateStack;
        own.ss_size = sizeof gAlternateStack;
        gOwnAlternateStack = sigaltstack(&own, nullptr) == 0;
    }
    gRestored = 0;
    struct sigaction action {};
    action.sa_sigaction = EndAfterGivingTheTerminalBack;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    ForEachEndingSignal([&](int signalNumber) {
        if (signalNumber <= 0 || signalNumber >= kSignalSlots) return;
        struct sigaction previous {};
        if (sigaction(signalNumber, nullptr, &previous) != 0) return;
        if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN) return;
        gPrevious[signalNumber] = previous;
        gInstalled[signalNumber] = sigaction(signalNumber, &action, nullptr) == 0;
    });
}

void EndingSignalHandlers::Restore() noexcept {
    for (int signalNumber = 1; signalNumber < kSignalSlots; ++signalNumber) {
        if (!gInstalled[signalNumber]) continue;
        gInstalled[signalNumber] = false;
        sigaction(signalNumber, &gPrevious[signalNumber], nullptr);
    }
    if (gOwnAlternateStack) {
        gOwnAlternateStack = false;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
    }
}

void EndingSignalHandlers::SetTerminalRestore(std::string_view bytes,
                                              const termios& modes) noexcept {
    TerminalRestore restore;
    restore.size = bytes.size() <= restore.bytes.size() ? bytes.size() : 0;
    std::copy_n(bytes.data(), restore.size, restore.bytes.data());
    restore.modes = modes;
    restore.owned = true;
    Publish(restore);
}

void EndingSignalHandlers::ClearTerminalRestore() noexcept {
    Publish(TerminalRestore{});
}

void EndingSignalHandlers::AddBlocked(sigset_t& set) noexcept {
    for (const int signalNumber : kFromElsewhere) sigaddset(&set, signalNumber);
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber)
        sigaddset(&set, signalNumber);
}

}  // namespace vartomel

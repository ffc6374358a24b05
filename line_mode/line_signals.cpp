#include "line_mode/line_signals.hpp"

#include <poll.h>

#include <cerrno>

namespace vartomel {

namespace {

// The one state a signal handler may touch.
volatile sig_atomic_t quitSignalled = 0;

void NoteQuit(int) {
    quitSignalled = 1;
}

constexpr std::span<const int> kEnding = SignalsOf(SignalPolicy::kGameInLines);

// Blocks the ending signals, keeping the mask from before.
sigset_t BlockEnding() {
    sigset_t ending, previous;
    sigemptyset(&ending);
    for (const int signal : kEnding) sigaddset(&ending, signal);
    sigprocmask(SIG_BLOCK, &ending, &previous);
    return previous;
}

}  // namespace

LineModeSignals::LineModeSignals()
    : previousMask_((quitSignalled = 0, BlockEnding())),
      noted_(SignalPolicy::kGameInLines, NoteQuit) {
    waitMask_ = previousMask_;
    for (const int signal : kEnding) sigdelset(&waitMask_, signal);
}

LineModeSignals::~LineModeSignals() {
    // A signal still pending (it came as the game was ending anyway) is let
    // in while the handler that notes it is there, so it ends nothing else.
    sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
}

bool LineModeSignals::QuitRequested() const {
    if (quitSignalled != 0) return true;
    // A wait that finds input ready returns without letting in a signal
    // that came just before it, which then stays pending.
    sigset_t pending;
    if (sigpending(&pending) != 0) return false;
    for (const int signal : kEnding)
        if (sigismember(&pending, signal) == 1) return true;
    return false;
}

bool LineModeSignals::WaitReadable(int fd) const {
    for (;;) {
        if (QuitRequested()) return false;
        pollfd wanted{fd, POLLIN, 0};
        const int ready = ppoll(&wanted, 1, nullptr, &waitMask_);
        if (ready > 0) return !QuitRequested();
        if (ready < 0 && errno != EINTR) return false;
    }
}

}  // namespace vartomel

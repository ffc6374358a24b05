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

constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

LineModeSignals::LineModeSignals() {
    quitSignalled = 0;
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal : kEnding) sigaddset(&ending, signal);
    sigprocmask(SIG_BLOCK, &ending, &previousMask_);
    waitMask_ = previousMask_;
    for (const int signal : kEnding) sigdelset(&waitMask_, signal);

    struct sigaction action {};
    action.sa_handler = NoteQuit;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 3; ++i) sigaction(kEnding[i], &action, &previous_[i]);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previous_[3]);
}

LineModeSignals::~LineModeSignals() {
    // A signal still pending (it came as the game was ending anyway) is let
    // in while the handler that notes it is there, so it ends nothing else.
    sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
    for (int i = 0; i < 3; ++i) sigaction(kEnding[i], &previous_[i], nullptr);
    sigaction(SIGPIPE, &previous_[3], nullptr);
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

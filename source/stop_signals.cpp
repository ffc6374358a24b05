#include "source/stop_signals.hpp"

namespace vartomel {

namespace {

// The one flag a handler can set safely.
volatile std::sig_atomic_t caughtSignal = 0;
// StopSignals living now: one inside another (a verb's own inside the tool's)
// keeps what the outer one caught.
int living = 0;

extern "C" void NoteStopSignal(int number) {
    caughtSignal = number;
}

// Clears the note when no other StopSignals lives.
SignalPolicy Entering() {
    if (living++ == 0) caughtSignal = 0;
    return SignalPolicy::kToolRun;
}

}  // namespace

StopSignals::StopSignals() : noted_(Entering(), NoteStopSignal) {}

StopSignals::~StopSignals() {
    --living;
}

const volatile std::sig_atomic_t* StopSignals::Flag() const {
    return &caughtSignal;
}

void StopIfSignalled() {
    if (living > 0 && caughtSignal != 0) throw StopSignalled{};
}

void StopSignals::Resend() const {
    const int number = caughtSignal;
    if (number == 0) return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
    std::raise(number);
}

}  // namespace vartomel

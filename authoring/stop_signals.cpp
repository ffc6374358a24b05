#include "authoring/stop_signals.hpp"

#include <array>

namespace vartomel {

namespace {

constexpr std::array kStopSignals = {SIGINT, SIGTERM, SIGHUP};

// The one flag a handler can set safely.
volatile std::sig_atomic_t caughtSignal = 0;
// StopSignals living now: one inside another (a verb's own inside the tool's)
// keeps what the outer one caught.
int living = 0;

extern "C" void NoteStopSignal(int number) {
    caughtSignal = number;
}

}  // namespace

StopSignals::StopSignals() {
    if (living++ == 0) caughtSignal = 0;
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted file calls are repeated by the file layer either way.
    action.sa_flags = SA_RESTART;
    for (std::size_t k = 0; k < kStopSignals.size(); ++k) {
        sigaction(kStopSignals[k], nullptr, &saved_[k]);
        // A signal the caller ignores (a job started in the background) stays ignored.
        if (saved_[k].sa_handler != SIG_IGN) sigaction(kStopSignals[k], &action, nullptr);
    }
}

StopSignals::~StopSignals() {
    --living;
    for (std::size_t k = 0; k < kStopSignals.size(); ++k)
        sigaction(kStopSignals[k], &saved_[k], nullptr);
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

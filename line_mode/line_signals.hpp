#pragma once
// The signals of a game in line mode: SIGINT, SIGTERM and SIGHUP end it as
// END does, so the saved position is packed; a closed output (SIGPIPE) is
// noticed at the next write, as a failed write, instead of killing the
// process. The ending
// signals are blocked while the game works and let in only while it waits
// for input, so none is lost between a look at the flag and the wait.
// Everything is put back as it was when the object goes.

#include <signal.h>

#include "platform/signal_policy.hpp"

namespace vartomel {

class LineModeSignals {
  public:
    LineModeSignals();
    ~LineModeSignals();
    LineModeSignals(const LineModeSignals&) = delete;
    LineModeSignals& operator=(const LineModeSignals&) = delete;

    // A signal asked the game to end.
    bool QuitRequested() const;
    // Waits until fd can be read (or is at its end), letting the ending
    // signals in meanwhile; false when one of them came or the wait failed.
    bool WaitReadable(int fd) const;

  private:
    sigset_t waitMask_;
    sigset_t previousMask_;
    NotedSignals noted_;
};

}  // namespace vartomel

#pragma once
// SIGINT, SIGTERM and SIGHUP during a long run of the tool (a headless play,
// the author's tests, the solver): while a StopSignals lives, each of them
// only notes itself, and the run polls the flag and stops as it would at its
// end (the headless player ends the game as END does, the solver as at its
// budget), so that its temporary folders are removed on the way out as after
// any run. Resend then ends the process by the same signal, so that the
// caller sees the status it expects. The tool's main holds one for every
// verb, so that a verb that does not poll (a build, a check) runs to its end
// and removes its temporary folders before the signal ends the process; a
// verb's own StopSignals inside it keeps a signal the outer one caught.
//
// The long phases of reading, compiling, checking and drawing a world (the
// YAML parse, the reading of values, the compiler's and the checker's loops,
// the map's layout) call StopIfSignalled often enough that a build, check or
// map stops within a fraction of a second of the signal at any size: it
// throws StopSignalled, which unwinds the verb (its temporary folders go)
// to the tool's verb dispatch, and the tool then ends by the signal.

#include <csignal>

#include "platform/signal_policy.hpp"

namespace vartomel {

class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Set (to the signal's number) once one of them came.
    const volatile std::sig_atomic_t* Flag() const;
    int Caught() const { return *Flag(); }

    // Puts the signal's default action back and sends it to the process
    // again; returns only if the signal does not end it.
    void Resend() const;

  private:
    NotedSignals noted_;
};

// Thrown by StopIfSignalled; on purpose no std::exception, so that no
// handler of failures takes it for one.
struct StopSignalled {};

// Throws StopSignalled when one of the signals came while a StopSignals
// lives; does nothing otherwise (a library caller, a test, a fuzzer).
void StopIfSignalled();

}  // namespace vartomel

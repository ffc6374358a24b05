#pragma once
// Forking in a test, safely, and waiting for the child with a deadline.
//
// A child of fork() has one thread, the one that forked, and every lock that
// another thread held at that moment stays held in it for ever: the sanitizer
// allocator's among them, so the child's first malloc can wait for good.
// Code the tests run (a save's LateRelease, the solver's workers) starts
// threads of its own that end soon after; ForkAlone waits for the process to
// be down to one thread before it forks, and refuses to fork when it is not
// by its deadline. Waits on a child end at a deadline too: the child is then
// killed and the wait says what it waited for, so that a test fails with a
// reason instead of hanging until ctest's own limit.

#include <sys/types.h>

#include <chrono>
#include <string>

namespace vartomel::testing {

// How many threads this process has now.
int ThreadCount();

// fork() once this process has one thread left, waiting for that at most
// `deadline`. In the parent: the child's pid, or -1 with `failure` saying
// why (threads still running, or fork failed). In the child: 0.
pid_t ForkAlone(std::string& failure,
                std::chrono::milliseconds deadline = std::chrono::seconds(20));

struct ChildEnd {
    int status = 0;         // as waitpid gives it
    bool timedOut = false;  // killed at the deadline
    std::string failure;    // empty, or what went wrong: names what was waited for
    bool Exited(int code) const;
    bool Signalled(int signal) const;
};

// Waits for the child to end, at most `deadline`; after it, kills the child
// (its process group too, when it leads one) and reaps it. `what` names the
// wait in the failure ("the killed save", "the tool after SIGTERM").
ChildEnd WaitForChild(pid_t child, const std::string& what,
                      std::chrono::milliseconds deadline = std::chrono::seconds(60));

}  // namespace vartomel::testing

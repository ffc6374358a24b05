#include "tests/support/child_process.hpp"

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <thread>

namespace vartomel::testing {

namespace {

using Clock = std::chrono::steady_clock;

std::string Milliseconds(std::chrono::milliseconds span) {
    return std::to_string(span.count()) + " ms";
}

}  // namespace

int ThreadCount() {
    std::error_code error;
    int count = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        ++count;
    return error ? -1 : count;
}

pid_t ForkAlone(std::string& failure, std::chrono::milliseconds deadline) {
    const auto end = Clock::now() + deadline;
    int threads = ThreadCount();
    while (threads != 1 && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        threads = ThreadCount();
    }
    if (threads != 1) {
        failure = "not forked: the test process still had " + std::to_string(threads) +
                  " threads after " + Milliseconds(deadline) +
                  " (a child forked beside a thread can hang on a lock that thread held)";
        return -1;
    }
    const pid_t child = ::fork();
    if (child < 0) failure = "fork failed: " + std::system_category().message(errno);
    return child;
}

bool ChildEnd::Exited(int code) const {
    return failure.empty() && WIFEXITED(status) && WEXITSTATUS(status) == code;
}

bool ChildEnd::Signalled(int signal) const {
    return failure.empty() && WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

ChildEnd WaitForChild(pid_t child, const std::string& what, std::chrono::milliseconds deadline) {
    ChildEnd end;
    if (child <= 0) {
        end.failure = "no child to wait for (" + what + ")";
        return end;
    }
    const auto until = Clock::now() + deadline;
    for (;;) {
        const pid_t done = ::waitpid(child, &end.status, WNOHANG);
        if (done == child) return end;
        if (done < 0 && errno != EINTR) {
            end.failure =
                "waitpid for " + what + " failed: " + std::system_category().message(errno);
            return end;
        }
        if (Clock::now() >= until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (::getpgid(child) == child) ::kill(-child, SIGKILL);
    ::kill(child, SIGKILL);
    while (::waitpid(child, &end.status, 0) < 0 && errno == EINTR) {
    }
    end.timedOut = true;
    end.failure = "timed out after " + Milliseconds(deadline) + " waiting for " + what +
                  "; the child was killed";
    return end;
}

}  // namespace vartomel::testing

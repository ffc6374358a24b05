#pragma once
// The signals that ask one of our programs to end, and what each of its
// front ends makes of them, in one table. Under every policy a signal only
// sets a note that the program acts on at its next look (so that it ends as
// it ends at END or at the end of its run, the save set packed and the
// temporary folders removed), and a signal that was ignored when the policy
// took over stays ignored: whoever started us under nohup or in the
// background asked for that.

#include <signal.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vartomel {

enum class SignalPolicy : std::uint8_t {
    // The game in a terminal: Ctrl-C, kill, a closed terminal and Ctrl-\ (SIGQUIT)
    // end it as END does, at its key wait, which the signal interrupts.
    kGameInTerminal,
    // The game in lines of text: as in a terminal, but for SIGQUIT (it stays
    // the shell's quit with a core); a closed output (SIGPIPE) is found at
    // the next write instead of killing the process.
    kGameInLines,
    // A run of the author's tool: it stops at its next look at the note and
    // removes its temporary folders; the tool then ends by the signal
    // (StopSignals::Resend). Interrupted calls are made again.
    kToolRun,
};

struct SignalPolicyRule {
    SignalPolicy policy;
    std::array<int, 4> signals;  // the first `count` are noted
    std::size_t count;
    bool restartCalls;      // SA_RESTART: a call the signal interrupts goes on
    bool ignoreBrokenPipe;  // SIGPIPE ignored while the policy holds
};

inline constexpr SignalPolicyRule kSignalPolicies[] = {
    {SignalPolicy::kGameInTerminal, {SIGINT, SIGTERM, SIGHUP, SIGQUIT}, 4, false, false},
    {SignalPolicy::kGameInLines, {SIGINT, SIGTERM, SIGHUP}, 3, false, true},
    {SignalPolicy::kToolRun, {SIGINT, SIGTERM, SIGHUP}, 3, true, false},
};

constexpr const SignalPolicyRule& RuleOf(SignalPolicy policy) {
    return kSignalPolicies[static_cast<std::size_t>(policy)];
}

// The signals a policy notes.
constexpr std::span<const int> SignalsOf(SignalPolicy policy) {
    return std::span<const int>(RuleOf(policy).signals).first(RuleOf(policy).count);
}

consteval bool PoliciesAreInOrder() {
    for (std::size_t k = 0; k < std::size(kSignalPolicies); ++k)
        if (static_cast<std::size_t>(kSignalPolicies[k].policy) != k) return false;
    return true;
}
static_assert(PoliciesAreInOrder());

// While it lives, `note` handles the policy's signals (those not ignored at
// its start) and SIGPIPE is ignored where the policy says so; what each
// signal had before is put back when it goes. The handler may only set a
// volatile sig_atomic_t.
class NotedSignals {
  public:
    NotedSignals(SignalPolicy policy, void (*note)(int));
    ~NotedSignals();
    NotedSignals(const NotedSignals&) = delete;
    NotedSignals& operator=(const NotedSignals&) = delete;

    // Whether the note handles this signal (false for one ignored at the start).
    bool Notes(int signal) const;

  private:
    static constexpr std::size_t kMost = 4;
    SignalPolicy policy_;
    std::array<struct sigaction, kMost> previous_{};
    std::array<bool, kMost> noted_{};
    struct sigaction previousPipe_ {};
};

}  // namespace vartomel

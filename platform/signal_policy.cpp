#include "platform/signal_policy.hpp"

namespace vartomel {

NotedSignals::NotedSignals(SignalPolicy policy, void (*note)(int)) : policy_(policy) {
    const SignalPolicyRule& rule = RuleOf(policy);
    static_assert(kMost >= std::tuple_size_v<decltype(rule.signals)>);
    struct sigaction action {};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = rule.restartCalls ? SA_RESTART : 0;
    const std::span<const int> signals = SignalsOf(policy);
    for (std::size_t k = 0; k < signals.size(); ++k) {
        sigaction(signals[k], nullptr, &previous_[k]);
        noted_[k] = previous_[k].sa_handler != SIG_IGN;
        if (noted_[k]) sigaction(signals[k], &action, nullptr);
    }
    if (rule.ignoreBrokenPipe) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &previousPipe_);
    }
}

NotedSignals::~NotedSignals() {
    const std::span<const int> signals = SignalsOf(policy_);
    for (std::size_t k = 0; k < signals.size(); ++k)
        if (noted_[k]) sigaction(signals[k], &previous_[k], nullptr);
    if (RuleOf(policy_).ignoreBrokenPipe) sigaction(SIGPIPE, &previousPipe_, nullptr);
}

bool NotedSignals::Notes(int signal) const {
    const std::span<const int> signals = SignalsOf(policy_);
    for (std::size_t k = 0; k < signals.size(); ++k)
        if (signals[k] == signal) return noted_[k];
    return false;
}

}  // namespace vartomel

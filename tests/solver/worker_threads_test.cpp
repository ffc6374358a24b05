// The threads the search keeps for its batches.

#include "solver/worker_threads.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace vartomel {
namespace {

TEST(WorkerThreads, EachRoundCallsEveryThreadOnce) {
    for (const std::size_t count : {1u, 2u, 4u}) {
        WorkerThreads threads(count);
        EXPECT_EQ(threads.Count(), count);
        // Each thread writes its own place; Run returns only when all are done.
        std::vector<int> calls(count, 0);
        for (int round = 0; round < 50; ++round)
            threads.Run([&](std::size_t thread) { ++calls[thread]; });
        EXPECT_EQ(calls, std::vector<int>(count, 50)) << count;
    }
}

TEST(WorkerThreads, AFailureOnAnyThreadIsThrownAfterAllEnded) {
    WorkerThreads threads(3);
    for (const std::size_t failing : {0u, 2u}) {
        std::vector<int> done(3, 0);
        EXPECT_THROW(threads.Run([&](std::size_t thread) {
            if (thread == failing) throw std::runtime_error("lost");
            done[thread] = 1;
        }),
                     std::runtime_error);
        for (std::size_t t = 0; t < 3; ++t) EXPECT_EQ(done[t], t == failing ? 0 : 1);
    }
    // And the threads serve the next round.
    std::vector<int> calls(3, 0);
    threads.Run([&](std::size_t thread) { ++calls[thread]; });
    EXPECT_EQ(calls, std::vector<int>(3, 1));
}

}  // namespace
}  // namespace vartomel

#pragma once
// Threads kept for the whole search, so that each batch of positions is
// expanded side by side without starting threads anew: Run calls work(0) on
// the caller's thread and work(t) on kept thread t for t = 1 .. count - 1,
// and returns once every call has returned. A failure on any thread is
// thrown again by Run, after all have ended. With a count of 1 no thread is
// started (the web build's games run on the page's own thread).

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vartomel {

class WorkerThreads {
  public:
    explicit WorkerThreads(std::size_t count);
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    std::size_t Count() const { return threads_.size() + 1; }
    void Run(const std::function<void(std::size_t)>& work);

  private:
    void Serve(std::size_t thread);
    void Stop();

    std::mutex mutex_;
    std::condition_variable start_, done_;
    const std::function<void(std::size_t)>* work_ = nullptr;
    std::uint64_t round_ = 0;
    std::size_t running_ = 0;
    bool stopping_ = false;
    // One a thread, the caller's first: each written by its thread alone.
    std::vector<std::exception_ptr> failures_;
    std::vector<std::thread> threads_;
};

}  // namespace vartomel

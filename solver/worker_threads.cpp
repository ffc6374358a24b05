#include "solver/worker_threads.hpp"

namespace vartomel {

WorkerThreads::WorkerThreads(std::size_t count) : failures_(count < 1 ? 1 : count) {
    try {
        for (std::size_t t = 1; t < count; ++t)
            threads_.emplace_back(&WorkerThreads::Serve, this, t);
    } catch (...) {
        Stop();
        throw;
    }
}

WorkerThreads::~WorkerThreads() {
    Stop();
}

void WorkerThreads::Stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    start_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
}

void WorkerThreads::Serve(std::size_t thread) {
    std::uint64_t served = 0;
    for (;;) {
        const std::function<void(std::size_t)>* work = nullptr;
        {
            std::unique_lock lock(mutex_);
            start_.wait(lock, [&] { return stopping_ || round_ != served; });
            if (stopping_) return;
            served = round_;
            work = work_;
        }
        try {
            (*work)(thread);
        } catch (...) {
            failures_[thread] = std::current_exception();
        }
        {
            const std::lock_guard lock(mutex_);
            if (--running_ == 0) done_.notify_one();
        }
    }
}

void WorkerThreads::Run(const std::function<void(std::size_t)>& work) {
    {
        const std::lock_guard lock(mutex_);
        for (std::exception_ptr& failure : failures_) failure = nullptr;
        work_ = &work;
        running_ = threads_.size();
        ++round_;
    }
    start_.notify_all();
    try {
        work(0);
    } catch (...) {
        failures_[0] = std::current_exception();
    }
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return running_ == 0; });
        work_ = nullptr;
    }
    for (const std::exception_ptr& failure : failures_)
        if (failure) std::rethrow_exception(failure);
}

}  // namespace vartomel

#include "platform/free_memory.hpp"

#ifdef __EMSCRIPTEN__

namespace vartomel {

// A page's memory is its own: the heap and the stack stay as they are.
void ReturnFreeMemory() noexcept {}

}  // namespace vartomel

#else

#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace vartomel {

namespace {

// How far below this function's frame the stack is left as it is: more
// than the frames of the calls made from here and of a signal handler.
constexpr std::uintptr_t kStackKept = std::uintptr_t{8} << 10;

// The stack below the current frame holds nothing live: its pages are
// dropped, and come back as zeros should a deeper call reach them again.
void ReturnUnusedStack() noexcept {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
    void* lowest = nullptr;
    std::size_t size = 0;
    const int got = pthread_attr_getstack(&attributes, &lowest, &size);
    pthread_attr_destroy(&attributes);
    if (got != 0 || lowest == nullptr) return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    const auto bottom = (reinterpret_cast<std::uintptr_t>(lowest) + page - 1) / page * page;
    if (frame < bottom + kStackKept + page) return;
    const std::uintptr_t top = (frame - kStackKept) / page * page;
    // Parts of the range that were never mapped are passed over (ENOMEM).
    madvise(reinterpret_cast<void*>(bottom), top - bottom, MADV_DONTNEED);
}

}  // namespace

void ReturnFreeMemory() noexcept {
    malloc_trim(0);
    ReturnUnusedStack();
}

}  // namespace vartomel

#endif

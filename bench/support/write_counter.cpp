// Loaded into the game with LD_PRELOAD by the terminal benchmark: counts the
// write() and writev() calls on standard output, and their bytes, in a small
// file that the benchmark maps too (named by VARTOMEL_WRITE_COUNTS). The game
// itself is not changed; the calls go on to the C library as before.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

struct Counts {
    std::uint64_t calls;
    std::uint64_t bytes;
};

Counts* TheCounts() {
    static Counts* counts = []() -> Counts* {
        const char* path = std::getenv("VARTOMEL_WRITE_COUNTS");
        if (path == nullptr) return nullptr;
        const int fd = ::open(path, O_RDWR | O_CLOEXEC);
        if (fd < 0) return nullptr;
        void* mapped = ::mmap(nullptr, sizeof(Counts), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        ::close(fd);
        return mapped == MAP_FAILED ? nullptr : static_cast<Counts*>(mapped);
    }();
    return counts;
}

void Note(int fd, std::uint64_t bytes) {
    if (fd != STDOUT_FILENO) return;
    if (Counts* counts = TheCounts()) {
        __atomic_add_fetch(&counts->calls, 1, __ATOMIC_RELAXED);
        __atomic_add_fetch(&counts->bytes, bytes, __ATOMIC_RELAXED);
    }
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buffer, size_t count) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static const auto real = reinterpret_cast<Write>(::dlsym(RTLD_NEXT, "write"));
    Note(fd, count);
    return real(fd, buffer, count);
}

extern "C" ssize_t writev(int fd, const struct iovec* parts, int count) {
    using Writev = ssize_t (*)(int, const struct iovec*, int);
    static const auto real = reinterpret_cast<Writev>(::dlsym(RTLD_NEXT, "writev"));
    std::uint64_t bytes = 0;
    for (int i = 0; i < count; ++i) bytes += parts[i].iov_len;
    Note(fd, bytes);
    return real(fd, parts, count);
}

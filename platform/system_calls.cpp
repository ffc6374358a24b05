#include "platform/system_calls.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace vartomel {

namespace {

enum class Injected { kNothing, kKill, kKillMidWrite, kInterrupt, kFail };

[[noreturn]] void KillThisProcess() {
    ::kill(::getpid(), SIGKILL);
    for (;;) ::pause();
}

#ifdef VARTOMEL_FAULT_INJECTION
// Atomic, so that games run side by side on threads (the solver's) may count
// their calls; a fault is armed only by a test of one game.
struct FaultState {
    std::atomic<std::uint64_t> calls = 0;
    std::atomic<std::uint64_t> armedCall = 0;  // 0: nothing armed
    fault_injection::Fault fault = fault_injection::Fault::kKill;
    int error = 0;  // the errno of a kFail
};
FaultState faults;

// Counts the call and says what is to happen to it.
Injected NextCall() {
    const std::uint64_t call = ++faults.calls;
    if (faults.armedCall == 0 || call != faults.armedCall) return Injected::kNothing;
    faults.armedCall = 0;
    switch (faults.fault) {
        case fault_injection::Fault::kKill:
            return Injected::kKill;
        case fault_injection::Fault::kKillMidWrite:
            return Injected::kKillMidWrite;
        case fault_injection::Fault::kInterrupt:
            return Injected::kInterrupt;
        case fault_injection::Fault::kFail:
            return Injected::kFail;
    }
    return Injected::kNothing;
}
int InjectedError() {
    return faults.error;
}
#else
constexpr Injected NextCall() {
    return Injected::kNothing;
}
constexpr int InjectedError() {
    return EIO;
}
#endif

// Makes the call until it ends otherwise than with EINTR. partOfTheCall is
// what a call that is killed halfway gets done first (half of a write).
template <typename Call, typename Part>
auto Retrying(Call call, Part partOfTheCall) {
    for (;;) {
        decltype(call()) result = -1;
        switch (NextCall()) {
            case Injected::kKillMidWrite:
                partOfTheCall();
                KillThisProcess();
            case Injected::kKill:
                KillThisProcess();
            case Injected::kInterrupt:
                errno = EINTR;
                break;
            case Injected::kFail:
                errno = InjectedError();
                return result;
            case Injected::kNothing:
                result = call();
                break;
        }
        if (result == -1 && errno == EINTR) continue;
        return result;
    }
}

template <typename Call>
auto Retrying(Call call) {
    return Retrying(call, [] {});
}

}  // namespace

namespace sys {

int Open(const char* path, int flags, mode_t mode) {
    return Retrying([&] { return ::open(path, flags, mode); });
}

int Close(int fd) {
    // Released even when interrupted: never closed twice, and EINTR is no failure.
    const int result = Retrying([&] {
        const int closed = ::close(fd);
        return closed == -1 && errno == EINTR ? 0 : closed;
    });
    return result;
}

ssize_t Pread(int fd, void* buffer, std::size_t count, off_t offset) {
    return Retrying([&] { return ::pread(fd, buffer, count, offset); });
}

ssize_t Pwrite(int fd, const void* buffer, std::size_t count, off_t offset) {
    return Retrying([&] { return ::pwrite(fd, buffer, count, offset); },
                    [&] { (void)::pwrite(fd, buffer, count / 2, offset); });
}

int Fsync(int fd) {
    return Retrying([&] { return ::fsync(fd); });
}

int StartWriteBack(int fd) {
#ifdef __EMSCRIPTEN__
    // The browser's files live in memory: there is no disk to start on.
    (void)fd;
    return 0;
#else
    return Retrying([&] { return ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); });
#endif
}

int Ftruncate(int fd, off_t size) {
    return Retrying([&] { return ::ftruncate(fd, size); });
}

int Fstat(int fd, struct stat* info) {
    return Retrying([&] { return ::fstat(fd, info); });
}

int Fstatvfs(int fd, struct statvfs* info) {
    return Retrying([&] { return ::fstatvfs(fd, info); });
}

int Stat(const char* path, struct stat* info) {
    return Retrying([&] { return ::stat(path, info); });
}

int Lstat(const char* path, struct stat* info) {
    return Retrying([&] { return ::lstat(path, info); });
}

int Fcntl(int fd, int command, int argument) {
    return Retrying([&] { return ::fcntl(fd, command, argument); });
}

int Rename(const char* from, const char* to) {
    return Retrying([&] { return ::rename(from, to); });
}

int Unlink(const char* path) {
    return Retrying([&] { return ::unlink(path); });
}

int Mkdir(const char* path, mode_t mode) {
    return Retrying([&] { return ::mkdir(path, mode); });
}

int Rmdir(const char* path) {
    return Retrying([&] { return ::rmdir(path); });
}

int Flock(int fd, int operation) {
    return Retrying([&] { return ::flock(fd, operation); });
}

}  // namespace sys

#ifdef VARTOMEL_FAULT_INJECTION
namespace fault_injection {

void Arm(std::uint64_t call, Fault fault, int error) {
    faults.calls = 0;
    faults.armedCall = call;
    faults.fault = fault;
    faults.error = error;
}

void Disarm() {
    faults.armedCall = 0;
}

std::uint64_t CallCount() {
    return faults.calls;
}

void ResetCount() {
    faults.calls = 0;
}

}  // namespace fault_injection
#endif

}  // namespace vartomel

#pragma once
// An exclusive advisory lock on a file (flock), held for as long as the
// object lives: the kernel lets it go when the process ends in any way, a
// kill included, so a lock is never left behind by a crash.

#include <string>

namespace vartomel {

class FileLock {
  public:
    enum class Outcome {
        kTaken,
        kHeldByAnother,
        // The file system takes no locks at all (flock fails with ENOLCK,
        // ENOSYS or EOPNOTSUPP, as on an NFS mount without its lock
        // service): nothing is held, and nothing keeps another process out.
        kNotSupported,
    };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Opens the file at path, creating it when it is missing (an existing one
    // is not changed), and takes the lock without waiting. Any failure but
    // those of the outcomes is a RuntimeError, a symlink or anything but a
    // regular file at path included (OpenRegularFile).
    Outcome Take(const std::string& path);
    // The same, with a file system that cannot lock a RuntimeError whose
    // message says so: false when another process holds the lock.
    bool TryLock(const std::string& path);
    bool Held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace vartomel

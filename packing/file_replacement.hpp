#pragma once
// Replacing a group of files so that a failure never leaves the old group
// half overwritten: every new file is written under a temporary name beside
// its final one ("save.kpf.tmp" for "save.kpf"), and only when all of them are
// complete are they forced to disk and renamed into place, followed by the
// directory itself. A replacement that is given up (its owner throws before
// Commit) removes its temporaries and leaves the old files as they were.
//
// The renames are one system call each: a crash between two of them can
// still leave a mix of old and new files, but no file that is half written.

#include <string>
#include <vector>

namespace vartomel {

class FileReplacement {
  public:
    // dir ends in a path separator, as the data directory does.
    explicit FileReplacement(std::string dir) : dir_(std::move(dir)) {}
    ~FileReplacement();

    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Registers the bare name and returns the full temporary path to write it under.
    std::string Add(const std::string& name);

    // Flushes every temporary to disk, renames them into place in the order
    // they were added, and flushes the directory. A failure is a RuntimeError.
    void Commit();

  private:
    std::string dir_;
    std::vector<std::string> names_;
    bool committed_ = false;
};

// The suffix of the temporary names.
inline constexpr const char* kTemporarySuffix = ".tmp";

}  // namespace vartomel

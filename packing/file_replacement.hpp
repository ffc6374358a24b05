#pragma once
// Replacing a group of files all at once, across a crash at any instant.
//
// Every new file is written under a temporary name beside its final one
// ("save.kpf.tmp" for "save.kpf"). Commit then
//   1. forces every temporary, and the directory that holds them, to the disk;
//   2. creates the group's commit marker, forces it and the directory to the
//      disk: from here on the new group counts as written;
//   3. renames the temporaries into place, in the order they were added, and
//      forces the directory;
//   4. deletes the marker and forces the directory again.
// Recover, which runs before anything else touches the group (at start, and
// before every new replacement of it), reads the state a crash left: with
// the marker there, every temporary still there is renamed into place and
// the marker is deleted (the crash came after step 2: the new group wins);
// without it, every temporary is deleted (the crash came before: the old
// group stays). Either way the group is whole afterwards, never a mix. Both
// are safe to repeat, so a crash during Recover is recovered the same way.
//
// A replacement given up before its marker exists (its owner throws before
// Commit, or Commit fails in step 1) removes its temporaries and leaves the
// old files as they were. One that fails after step 2 leaves the marker and
// the temporaries for Recover to finish.

#include <string>
#include <vector>

namespace vartomel {

class FileReplacement {
  public:
    // dir ends in a path separator, as the data directory does; marker is the
    // bare name of the group's commit marker.
    FileReplacement(std::string dir, std::string marker)
        : dir_(std::move(dir)), marker_(std::move(marker)) {}
    ~FileReplacement();

    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Registers the bare name and returns the full temporary path to write it under.
    std::string Add(const std::string& name);

    // Finishes or clears away an earlier replacement of the same group (the
    // same names and marker) that a crash interrupted. A failure is a RuntimeError.
    void Recover();

    // Steps 1 to 4 above. A failure is a RuntimeError.
    void Commit();

    // Whether the commit marker exists or may: from then on the new group
    // counts as written, and a failure leaves it to Recover to finish. Before
    // that, a failure leaves the old files exactly as they were.
    bool PastCommitPoint() const { return markerWritten_; }

  private:
    std::string Final(const std::string& name) const { return dir_ + name; }
    std::string Temporary(const std::string& name) const;
    void RenameTemporariesIntoPlace();
    void Flush();

    std::string dir_;
    std::string marker_;
    std::vector<std::string> names_;
    // The marker exists, or may: the temporaries are no longer ours to remove.
    bool markerWritten_ = false;
};

// The suffix of the temporary names.
inline constexpr const char* kTemporarySuffix = ".tmp";

}  // namespace vartomel

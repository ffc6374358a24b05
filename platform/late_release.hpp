#pragma once
// Freeing the blocks of a large file takes the system a while (some 20 ms
// for 50 MB on ext4, more while its pages are still being written back),
// and it happens where the file's last name goes and nothing holds it open:
// in the rename that replaces it or the unlink that deletes it. A
// LateRelease holds such a file open across that step, so that the step
// itself only changes the directory, and closes what it holds on a thread
// of its own when it goes, so that the freeing runs beside the game instead
// of inside a save or a new game the player waits for.
//
// What is held is only ever read: a file whose name is gone, which the
// system frees when the thread closes it or, should the game end first, at
// its end. No name, no file and nothing on the disk depends on it; a crash
// at any point leaves the directory exactly as without it.

#include <string>
#include <vector>

namespace vartomel {

class LateRelease {
  public:
    LateRelease() = default;
    ~LateRelease();
    LateRelease(const LateRelease&) = delete;
    LateRelease& operator=(const LateRelease&) = delete;

    // Holds the regular file at path open, when there is one, it can be
    // opened and its disk has room to spare for it and as much again (true);
    // otherwise nothing (its blocks are then freed as before).
    bool Hold(const std::string& path) noexcept;

  private:
    std::vector<int> held_;
};

}  // namespace vartomel

#pragma once
// A folder written as a whole: the new content goes into a temporary folder
// beside the target, and only when it is complete does it take the target's
// place, in one rename. Until then, and after any failure, the target is
// exactly as it was; the temporary folder is removed when the replacement
// is dropped without being committed.

#include <string>
#include <vector>

namespace vartomel {

class FolderReplacement {
  public:
    // Makes the temporary folder beside the folder target names
    // (FolderNamedBy), and the folders above it that do not exist yet; a
    // failure is a RuntimeError.
    explicit FolderReplacement(std::string target);
    ~FolderReplacement();
    FolderReplacement(const FolderReplacement&) = delete;
    FolderReplacement& operator=(const FolderReplacement&) = delete;

    // The temporary folder, ending in a separator: write the content here.
    const std::string& Dir() const { return temp_; }
    // Forces the content to the disk and puts it in the target's place; the
    // target's old content is then removed.
    void Commit();

  private:
    std::string target_;
    std::string temp_;
    bool committed_ = false;
};

// The target folder without a trailing separator, made absolute, so that
// "." and "world/" have a parent and a name.
std::string NormalFolder(const std::string& folder);

// The folder that the target names: NormalFolder's, and where that is a
// symbolic link, the folder it leads to (through any chain of links), so
// that a world replaced through a link lands in the folder the link names
// and the link stays. A loop of links is a RuntimeError.
std::string FolderNamedBy(const std::string& folder);

// The names of the entries of a folder (none when it does not exist).
std::vector<std::string> FolderEntries(const std::string& folder);

}  // namespace vartomel

#pragma once
// A folder of our own for files nobody else is to see: the world the tool
// unpacks to read it, the copy of a world the headless player plays in, the
// world the author's tests build, the files of a solver's game. It is made
// with mkdtemp in the temporary folder ($TMPDIR, else /tmp), so it has a
// name nobody had before and mode 0700, and it goes with everything in it
// when its owner does, however that ends (a signal held off by the tool
// included). Messages of the code run in it name the files as the author
// knows them: WithoutFolder takes the folder's path out of them.

#include <string>
#include <string_view>

namespace vartomel {

// The text with every mention of `folder` (a path ending in a separator)
// taken out, so that a message names a file as the player or author knows it.
std::string WithoutFolderPath(std::string text, std::string_view folder);

class ScratchFolder {
  public:
    // Makes TMPDIR/vartomel-PURPOSE-XXXXXX; a RuntimeError naming `forWhat`
    // ("the solver") when no folder can be made there.
    ScratchFolder(std::string_view purpose, std::string_view forWhat);
    // As above, under `base` instead of the temporary folder.
    ScratchFolder(const std::string& base, std::string_view purpose, std::string_view forWhat);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, ending in a path separator.
    const std::string& Dir() const { return dir_; }
    // Removes everything in the folder and keeps the folder.
    void Empty() const;
    // The text with every mention of the folder's path taken out.
    std::string WithoutFolder(std::string text) const;

  private:
    std::string dir_;
};

}  // namespace vartomel

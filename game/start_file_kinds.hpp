#pragma once
// What the names of a data directory hold, looked at once when a run
// starts, before the logo is shown or a file is unpacked: a symlink, a FIFO,
// a directory or a device at the name of a file the run will open is found
// then, and not at the first F1 or at the exit, with unsaved play lost.

#include <string>

namespace vartomel {

// Refuses the directory with runtime error 5 (access denied) naming the
// first file that is there but is not a regular file, among those a run
// opens or makes: the packed world and its table, the plain world files and
// the working copies it unpacks and copies, the logo, the help and the
// closing lines. A missing file is let be here: it is found where it is
// needed, as before. The saved position's files are not among them: a set
// that holds anything but regular files is set aside whole by the
// unpacking, as any set that cannot be loaded, and the game starts fresh.
void RequireRegularFilesAtStart(const std::string& dataDir);

}  // namespace vartomel

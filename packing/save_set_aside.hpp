#pragma once
// Moving a packed save set that cannot be loaded out of the way, whole and
// unchanged, into a folder of its own in the data directory, where a person
// can look at it or put it back; nothing of it is deleted.

#include <ctime>
#include <string>
#include <vector>

namespace vartomel {

// The bare names of every file a packed save set has on disk: its four
// packed files, its table and its world fingerprint.
std::vector<std::string> PackedSaveSetNames();

// The folder's bare name for a set set aside at `now`: "save-set-YYYYMMDD-HHMMSS.bad".
std::string SetAsideFolderName(const std::tm& now);

// Creates the folder (with "-2", "-3", … before ".bad" when the name is
// taken), moves every name of the packed save set that is in dataDir into
// it as it is (a symlink, a FIFO or a directory too, never opened or
// followed), forces both directories to the disk, and returns the folder's
// bare name. A failure is a RuntimeError; what was moved until then stays
// moved, and a folder that nothing was moved into is removed again.
std::string SetAsideSaveSet(const std::string& dataDir, const std::tm& now);

// The present local time.
std::tm LocalTimeNow();

}  // namespace vartomel

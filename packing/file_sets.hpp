#pragma once
// The two file sets the program keeps packed in its data directory, and
// their unpacking at start and packing at exit. Their members, order and
// tables come from the table of data files (packing/data_file_table.hpp).

#include <string>
#include <string_view>

#include "packing/packing_state.hpp"

namespace vartomel {

// A set's commit marker is its table's name followed by this.
inline constexpr const char* kCommitMarkerSuffix = ".commit";

// Where the unpacking and packing tell the player what they are doing; the
// game implements it on its screen.
class FileSetReport {
  public:
    virtual ~FileSetReport() = default;
    // A heading in blinking white on black (143 on 0), followed by a line end;
    // later lines are white on black (15 on 0).
    virtual void Heading(std::string_view text) = 0;
    // One file name (bare, e.g. "lokace.dta") on a line of its own, white on black.
    virtual void FileName(std::string_view name) = 0;
};

// dataDir below ends in a path separator; every file is dataDir + name.

// Heading "Dekompresuji soubory", then each world file in order: its plain
// name is reported, then it is unpacked. WorldRunIndex starts at -1.
void UnpackWorldFiles(PackingState& state, const std::string& dataDir, FileSetReport& report);

// The world set, then the save set when save.kpf exists (SaveRunIndex reset
// to -1 first), each save file's plain name reported before it is unpacked.
void UnpackStartFiles(PackingState& state, const std::string& dataDir, FileSetReport& report);

// The packed save set on disk is always the last one completed: every
// packing of a set replaces its packed files and its table together through
// a FileReplacement (packing/file_replacement.hpp), whose commit marker is
// the table's name with kCommitMarkerSuffix. On any failure before the
// marker exists, the previous packed set is left exactly as it was and the
// RuntimeError propagates.

// Run at start, before anything is unpacked: finishes a replacement of the
// packed save set that a crash interrupted, or clears away its temporaries,
// and deletes plain save files a run left behind when it did not reach its
// end. Those are never newer than a completed save: a save counts once its
// packed set is complete, and the packed set is what the start unpacks.
void RecoverSaveFiles(const std::string& dataDir);

// Packs the four plain save files into their .kpf files and a new
// datasave.cfg, showing nothing; the plain files stay, for a later load in
// the same run. A save does this right after its copies.
void PackSaveSet(PackingState& state, const std::string& dataDir);

// At exit: nothing when save.dta does not exist. Otherwise heading
// "Kompresuji soubory save", the save set packed as PackSaveSet packs it,
// then the plain save files deleted in the set's order.
void PackSaveFiles(PackingState& state, const std::string& dataDir, FileSetReport& report);

// The authoring side: packs the 13 plain world files into their .kpf files
// and a new data.cfg, each name reported before its file is packed; replaced
// the same safe way as the save set (an interrupted earlier packing of the
// world is finished or cleared away first). The plain files stay.
void PackWorldFiles(PackingState& state, const std::string& dataDir, FileSetReport& report);

}  // namespace vartomel

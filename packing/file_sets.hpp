#pragma once
// The two file sets the program keeps packed in its data directory, and
// their unpacking at start and packing at exit. Their members, order and
// tables come from the table of data files (packing/data_file_table.hpp).

#include <string>
#include <string_view>

#include "packing/packing_state.hpp"

namespace vartomel {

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

// Nothing when save.dta does not exist. Otherwise heading "Kompresuji
// soubory save", the four save files packed into their .kpf files and a new
// datasave.cfg, then the plain save files deleted in the set's order.
// The new packed files and table are written under temporary names and
// renamed into place only when all five are complete and on disk; on any
// failure the previous packed save set is left exactly as it was and the
// RuntimeError propagates.
void PackSaveFiles(PackingState& state, const std::string& dataDir, FileSetReport& report);

// The authoring side: packs the 13 plain world files into their .kpf files
// and a new data.cfg, each name reported before its file is packed; written
// the same safe way as the save set. The plain files stay.
void PackWorldFiles(PackingState& state, const std::string& dataDir, FileSetReport& report);

}  // namespace vartomel

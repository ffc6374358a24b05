#pragma once
// The two file sets the program keeps packed in its data directory, and
// their unpacking at start and packing at exit. Their members, order and
// tables come from the table of data files (packing/data_file_table.hpp).

#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "packing/engine_texts.hpp"
#include "packing/packing_state.hpp"
#include "platform/runtime_error.hpp"

namespace vartomel {

// A set's commit marker is its table's name followed by this.
inline constexpr const char* kCommitMarkerSuffix = ".commit";

// Where the unpacking and packing tell the player what they are doing; the
// game implements it on its screen.
class FileSetReport {
  public:
    virtual ~FileSetReport() = default;
    // A heading in blinking white on black (143 on 0), followed by a line end;
    // later lines are white on black (15 on 0): the engine text of the key.
    virtual void Heading(EngineText heading) = 0;
    // One file name (bare, e.g. "lokace.dta") on a line of its own, white on black.
    virtual void FileName(std::string_view name) = 0;
};

// dataDir below ends in a path separator; every file is dataDir + name.

// The heading unpacking, then each world file in order: its plain
// name is reported, then it is unpacked. WorldRunIndex starts at -1. The
// world's fingerprint is taken as well (state.worldFingerprint).
void UnpackWorldFiles(PackingState& state, const std::string& dataDir, FileSetReport& report);

// What a start found of a saved position.
struct StartSaveSet {
    enum class Found {
        kNone,      // no file of a packed save set
        kUnpacked,  // a save set of this world, unpacked into the plain save files
        kSetAside,  // a save set that cannot be loaded, moved aside whole
    };
    Found found = Found::kNone;
    std::string folder;  // kSetAside: the folder's bare name ("save-set-20261225-093000.bad")
    std::string reason;  // kSetAside: what is wrong with the set
};

// The world set (a failure is a RuntimeError, as always), then the save set
// when any file of a packed save set is there. The save set is checked
// before it is loaded: its four packed files and its table must all be
// there; its fingerprint, when it has one, must be this world's; the table
// must give each file the size of the world file it is a saved copy of (so
// nothing larger is ever written); and it must unpack (SaveRunIndex reset to
// -1 first, each save file's plain name reported before it is unpacked). A
// set without a fingerprint, as a build before fingerprints wrote it, is
// loaded when the rest holds. A set that fails a check is moved, every file
// of it that is there, into a new folder save-set-YYYYMMDD-HHMMSS.bad in
// the data directory (named after now, local time; "-2", "-3", … added when
// the name is taken), and the plain save files it left are removed: the
// game then starts without a saved position. A failure to write the plain
// save files, or to set the set aside, is a RuntimeError.
//
// checkRecords, when given, is asked last about the unpacked plain save
// files (the packing knows nothing of what their records mean): what is
// wrong with them, or nothing; a set it finds wrong is set aside like any
// other that cannot be loaded.
using SavedRecordsCheck = std::function<std::string(const std::string& dataDir)>;
StartSaveSet UnpackStartFiles(PackingState& state, const std::string& dataDir,
                              FileSetReport& report, const std::tm& now,
                              const SavedRecordsCheck& checkRecords = {});
// The same at the present local time.
StartSaveSet UnpackStartFiles(PackingState& state, const std::string& dataDir,
                              FileSetReport& report, const SavedRecordsCheck& checkRecords = {});

// Sets aside a save set that cannot be loaded, as the start does: deletes
// the plain save files that are there and moves every file of the packed
// set that is there into a new folder save-set-YYYYMMDD-HHMMSS.bad
// (packing/save_set_aside.hpp), whose bare name it returns. A failure is a
// RuntimeError.
std::string SetAsideUnloadableSaveSet(const std::string& dataDir, const std::tm& now);

// A save set that could not be written (a full disk, a write error) before
// its replacement reached the commit point: whatever it wrote is removed,
// and the previous save set, its plain files and its packed files, is
// exactly as it was. It is the RuntimeError that stopped it. A failure after
// the commit point stays a plain RuntimeError: the new set counts as
// written, and the next start's recovery finishes it.
class SaveSetNotWritten : public RuntimeError {
  public:
    explicit SaveSetNotWritten(const RuntimeError& cause) : RuntimeError(cause) {}
};

// The packed save set on disk is always the last one completed: every
// packing of a set replaces its packed files, its table and (the save set)
// its fingerprint together through a FileReplacement
// (packing/file_replacement.hpp), whose commit marker is the table's name
// with kCommitMarkerSuffix. On any failure before the marker exists, the
// previous packed set is left exactly as it was: the save set's packing
// throws SaveSetNotWritten, the world's the RuntimeError.

// Run at start, before anything is unpacked: finishes a replacement of the
// packed save set that a crash interrupted, or clears away its temporaries,
// and deletes plain save files a run left behind when it did not reach its
// end. Those are never newer than a completed save: a save counts once its
// packed set is complete, and the packed set is what the start unpacks.
void RecoverSaveFiles(const std::string& dataDir);

// A save during the run, showing nothing: copies each working file (in the
// order locations, hero, items, creatures) to a temporary of its plain save
// file, packs those into the .kpf files, a new datasave.cfg and the world's
// fingerprint (datasave.wld), and puts all ten files in place at once, so
// that the plain save files, which a later load in the same run copies
// back, never differ from the packed set. A failure before the commit point
// is a SaveSetNotWritten and changes nothing of the previous save.
void WriteSaveSet(PackingState& state, const std::string& dataDir);

// Packs the four plain save files as they are into their .kpf files, a new
// datasave.cfg and the fingerprint, showing nothing; the plain files stay.
void PackSaveSet(PackingState& state, const std::string& dataDir);

// At exit: nothing when save.dta does not exist. Otherwise
// the heading packing_save, the save set packed as PackSaveSet packs it,
// then the plain save files deleted in the set's order. A packing that
// fails before the commit point throws SaveSetNotWritten with the packed
// set as it was and the plain files still there (the next start deletes
// them: they hold the same position as the packed set).
void PackSaveFiles(PackingState& state, const std::string& dataDir, FileSetReport& report);

// The authoring side: packs the 13 plain world files into their .kpf files
// and a new data.cfg, each name reported before its file is packed; replaced
// the same safe way as the save set (an interrupted earlier packing of the
// world is finished or cleared away first). The plain files stay.
void PackWorldFiles(PackingState& state, const std::string& dataDir, FileSetReport& report);

}  // namespace vartomel

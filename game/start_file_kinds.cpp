#include "game/start_file_kinds.hpp"

#include "packing/data_file_table.hpp"
#include "platform/file_system.hpp"

namespace vartomel {

namespace {

// The files of the table that a run reads or makes in place, as opposed to
// the saved position's (set aside when they are wrong), the plain save
// files (a leftover of an earlier run, deleted whatever they are) and the
// lock (taken before this, and refused there).
bool OpenedByTheRun(const DataFileEntry& entry) {
    return entry.set == FileSet::kWorld || entry.role == FileRole::kWorking ||
           entry.file == DataFile::kWorldRunTable || entry.role == FileRole::kScreenText;
}

}  // namespace

void RequireRegularFilesAtStart(const std::string& dataDir) {
    for (const DataFileEntry& entry : kDataFiles) {
        if (!OpenedByTheRun(entry)) continue;
        if (entry.set == FileSet::kWorld)
            RequireRegularOrAbsent(dataDir + PackedName(entry.file), "open");
        RequireRegularOrAbsent(PathIn(dataDir, entry.file), "open");
    }
}

}  // namespace vartomel

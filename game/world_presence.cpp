#include "game/world_presence.hpp"

#include "packing/data_file_table.hpp"
#include "platform/file_system.hpp"

namespace vartomel {

namespace {

// The name a file of the table has on disk while no game runs: the packed
// name for a member of a packed set, its own name for a table or a text.
std::string ShippedName(const DataFileEntry& entry) {
    return entry.set == FileSet::kUnpacked ? std::string(entry.name) : PackedName(entry.file);
}

bool IsShippedWithTheWorld(const DataFileEntry& entry) {
    return entry.set == FileSet::kWorld || entry.file == DataFile::kWorldRunTable ||
           entry.role == FileRole::kScreenText;
}

}  // namespace

bool HoldsWorld(const std::string& dataDir) {
    for (const DataFileEntry& entry : kDataFiles) {
        const bool packed = entry.set != FileSet::kUnpacked;
        if (!packed && entry.role != FileRole::kRunTable) continue;
        if (FileExists(dataDir + ShippedName(entry))) return true;
    }
    // The logo is shipped under a packed name, though it is plain text.
    return FileExists(PathIn(dataDir, DataFile::kLogo));
}

std::string WorldFileNamesForMessage() {
    const std::string packed = PackedName(DataFile::kBaseLocations);
    return std::string(NameOf(DataFile::kWorldRunTable)) + " and no " +
           packed.substr(packed.rfind('.')) + " files";
}

void CopyShippedWorld(const std::string& fromDir, const std::string& toDir) {
    const auto copy = [&](const DataFileEntry& entry) {
        const std::string name = ShippedName(entry);
        if (!FileExists(fromDir + name)) return;
        const std::string temporary = toDir + name + ".tmp";
        CopyFileBytes(fromDir + name, temporary);
        RenameFile(temporary, toDir + name);
    };
    for (const DataFileEntry& entry : kDataFiles)
        if (IsShippedWithTheWorld(entry) && entry.file != DataFile::kWorldRunTable) copy(entry);
    FlushDirectory(toDir);
    copy(EntryOf(DataFile::kWorldRunTable));
    FlushDirectory(toDir);
}

}  // namespace vartomel

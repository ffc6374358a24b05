#include "game/world_presence.hpp"

#include <cstdint>
#include <vector>

#include "packing/data_file_table.hpp"
#include "platform/file_system.hpp"
#include "platform/record_file.hpp"

namespace vartomel {

namespace {

// The name a file of the table has on disk while no game runs: the packed
// name for a member of a packed set, its own name for a table or a text.
std::string ShippedName(const DataFileEntry& entry) {
    return entry.set == FileSet::kUnpacked ? std::string(entry.name) : PackedName(entry.file);
}

// Whether two files hold the same bytes; false when the second is missing.
bool SameBytes(const std::string& from, const std::string& to) {
    if (!FileExists(to)) return false;
    RecordFile a(from), b(to);
    a.Open(1);
    b.Open(1);
    const std::uint64_t size = a.SizeInBytes();
    if (size != b.SizeInBytes()) return false;
    std::vector<std::uint8_t> x(static_cast<std::size_t>(size)), y(x.size());
    a.ReadBlock(x);
    b.ReadBlock(y);
    return x == y;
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

void RefreshShippedWorld(const std::string& fromDir, const std::string& toDir) {
    bool changed = false;
    const auto refresh = [&](const DataFileEntry& entry) {
        const std::string name = ShippedName(entry);
        if (!FileExists(fromDir + name)) {
            if (FileExists(toDir + name)) {
                DeleteFile(toDir + name);
                changed = true;
            }
            return;
        }
        if (SameBytes(fromDir + name, toDir + name)) return;
        const std::string temporary = toDir + name + ".tmp";
        CopyFileBytes(fromDir + name, temporary);
        RenameFile(temporary, toDir + name);
        changed = true;
    };
    for (const DataFileEntry& entry : kDataFiles)
        if (IsShippedWithTheWorld(entry) && entry.file != DataFile::kWorldRunTable) refresh(entry);
    if (changed) FlushDirectory(toDir);
    refresh(EntryOf(DataFile::kWorldRunTable));
    if (changed) FlushDirectory(toDir);
}

}  // namespace vartomel

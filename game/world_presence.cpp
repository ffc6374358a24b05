#include "game/world_presence.hpp"

#include <cstdint>
#include <vector>

#include "packing/data_file_table.hpp"
#include "packing/shipped_files.hpp"
#include "platform/file_system.hpp"
#include "platform/record_file.hpp"

namespace vartomel {

namespace {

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

}  // namespace

bool HoldsWorld(const std::string& dataDir) {
    // Only the names a world's or a save's files have: a packed name (the
    // logo's too, though it is plain text) or a zero-run table; a help.txt
    // alone makes no folder a world.
    for (const Shipment shipment : {Shipment::kWorld, Shipment::kSavedPosition})
        for (const auto& [file, name] : ShippedFiles(shipment)) {
            const bool worldsOwn =
                name.ends_with(".kpf") || EntryOf(file).role == FileRole::kRunTable;
            if (worldsOwn && FileExists(dataDir + name)) return true;
        }
    return false;
}

std::string WorldFileNamesForMessage() {
    const std::string packed = PackedName(DataFile::kBaseLocations);
    return std::string(NameOf(DataFile::kWorldRunTable)) + " and no " +
           packed.substr(packed.rfind('.')) + " files";
}

void RefreshShippedWorld(const std::string& fromDir, const std::string& toDir) {
    bool changed = false;
    const auto refresh = [&](const ShippedFile& shipped) {
        const std::string& name = shipped.name;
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
    const std::vector<ShippedFile> shipped = ShippedFiles(Shipment::kWorld);
    for (const ShippedFile& file : shipped)
        if (file.file != DataFile::kWorldRunTable) refresh(file);
    if (changed) FlushDirectory(toDir);
    refresh({DataFile::kWorldRunTable, ShippedName(DataFile::kWorldRunTable)});
    if (changed) FlushDirectory(toDir);
}

}  // namespace vartomel

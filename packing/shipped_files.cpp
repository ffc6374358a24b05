#include "packing/shipped_files.hpp"

namespace vartomel {

std::string ShippedName(DataFile file) {
    const DataFileEntry& entry = EntryOf(file);
    return entry.set == FileSet::kUnpacked ? std::string(entry.name) : PackedName(file);
}

bool IsShippedWith(Shipment shipment, DataFile file) {
    const DataFileEntry& entry = EntryOf(file);
    if (shipment == Shipment::kSavedPosition)
        return entry.set == FileSet::kSave || file == RunTableOf(FileSet::kSave) ||
               entry.role == FileRole::kWorldId;
    return entry.set == FileSet::kWorld || file == RunTableOf(FileSet::kWorld) ||
           entry.role == FileRole::kScreenText;
}

std::vector<ShippedFile> ShippedFiles(Shipment shipment) {
    std::vector<ShippedFile> files;
    for (const DataFileEntry& entry : kDataFiles)
        if (IsShippedWith(shipment, entry.file))
            files.push_back({entry.file, ShippedName(entry.file)});
    return files;
}

}  // namespace vartomel

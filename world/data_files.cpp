/*
 * Binds and opens files by walking the data file table; Bind comes first, as Open passes a record
 * size but no path.
 */
#include "world/data_files.hpp"

namespace vartomel {

void DataFiles::Bind(const std::string& dataDir) {
    for (const DataFileEntry& entry : kDataFiles)
        (*this)[entry.file].Bind(PathIn(dataDir, entry.file));
}

void DataFiles::OpenKeptTextFiles() {
    for (const DataFileEntry& entry : kDataFiles)
        if (entry.keptOpen) Open(entry.file);
}

void DataFiles::CloseOpenFiles() {
    for (RecordFile& file : files_)
        if (file.IsOpen()) file.Close();
}

}  // namespace vartomel

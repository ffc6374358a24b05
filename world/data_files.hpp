#pragma once
// The data files of a run, one RecordFile for each file of the table of data
// files, bound to DataDir + its name at start.

#include <array>
#include <string>

#include "packing/data_file_table.hpp"
#include "platform/record_file.hpp"

namespace vartomel {

class DataFiles {
  public:
    RecordFile& operator[](DataFile file) { return files_[IndexOf(file)]; }
    const RecordFile& operator[](DataFile file) const { return files_[IndexOf(file)]; }

    // Binds every file to dataDir + its name.
    void Bind(const std::string& dataDir);
    // Opens, with their record sizes, the text files that stay open for the whole run.
    void OpenKeptTextFiles();
    // Closes every file that is still open.
    void CloseOpenFiles();
    // Opens the file with its record size from the table.
    void Open(DataFile file) { (*this)[file].Open(RecordSizeOf(file)); }

  private:
    std::array<RecordFile, kDataFileCount> files_;
};

}  // namespace vartomel

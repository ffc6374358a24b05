#include "packing/file_replacement.hpp"

#include <cstdint>
#include <span>

#include "platform/file_system.hpp"
#include "platform/record_file.hpp"
#include "platform/runtime_error.hpp"

namespace vartomel {

namespace {

void FlushFile(const std::string& path) {
    RecordFile file(path);
    file.Open(1);
    file.Flush();
    file.Close();
}

}  // namespace

std::string FileReplacement::Temporary(const std::string& name) const {
    return dir_ + name + kTemporarySuffix;
}

std::string FileReplacement::Add(const std::string& name) {
    names_.push_back(name);
    return Temporary(name);
}

void FileReplacement::Flush() {
    FlushDirectory(dir_.empty() ? std::string("./") : dir_);
}

void FileReplacement::RenameTemporariesIntoPlace() {
    for (const std::string& name : names_)
        if (FileExists(Temporary(name))) RenameFile(Temporary(name), Final(name));
    Flush();
}

void FileReplacement::Recover() {
    if (FileExists(Final(marker_))) {
        // Should a rename fail, the temporaries stay for the next recovery.
        markerWritten_ = true;
        RenameTemporariesIntoPlace();
        DeleteFile(Final(marker_));
        Flush();
        markerWritten_ = false;
        return;
    }
    for (const std::string& name : names_)
        if (FileExists(Temporary(name))) DeleteFile(Temporary(name));
}

void FileReplacement::Commit() {
    for (const std::string& name : names_) FlushFile(Temporary(name));
    Flush();

    // The marker's contents, the names it covers, are for a person who finds
    // it; Recover goes by its existence alone.
    std::string covered;
    for (const std::string& name : names_) covered += name + "\n";
    RecordFile marker(Final(marker_));
    marker.Create(1);
    markerWritten_ = true;
    marker.WriteBlock(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(covered.data()), covered.size()));
    marker.Flush();
    marker.Close();
    Flush();

    RenameTemporariesIntoPlace();
    marker.Delete();
    Flush();
}

FileReplacement::~FileReplacement() {
    // Once the marker may exist, the temporaries belong to Recover.
    if (markerWritten_) return;
    // Best effort: a temporary that cannot be removed is harmless, the old
    // file is still in place and the next replacement clears it away.
    for (const std::string& name : names_) RemoveFileQuietly(Temporary(name));
}

}  // namespace vartomel

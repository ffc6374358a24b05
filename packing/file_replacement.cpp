#include "packing/file_replacement.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/file_system.hpp"
#include "platform/late_release.hpp"
#include "platform/record_file.hpp"
#include "platform/runtime_error.hpp"
#include "platform/system_calls.hpp"

namespace vartomel {

namespace {

// Whether the file is there. Unlike FileExists, a search that fails for
// another reason than a missing file is a failure, never taken for a file:
// a marker taken to be there would rename temporaries that are not. A
// symlink counts as there, dangling or not, so that the rename or delete
// that follows refuses it instead of passing it over.
bool IsThere(const std::string& path) {
    struct stat info {};
    if (sys::Lstat(path.c_str(), &info) == 0) return true;
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR) return false;
    throw RuntimeError(RuntimeErrorFromErrno(err, kDiskReadError), "find", path,
                       std::strerror(err));
}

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
    // The files replaced are freed after the replacement, not in its renames.
    LateRelease replaced;
    for (const std::string& name : names_) {
        if (!IsThere(Temporary(name))) continue;
        replaced.Hold(Final(name));
        RenameFile(Temporary(name), Final(name));
    }
    Flush();
}

void FileReplacement::Recover() {
    if (IsThere(Final(marker_))) {
        // Should a rename fail, the temporaries stay for the next recovery.
        markerWritten_ = true;
        RenameTemporariesIntoPlace();
        DeleteFile(Final(marker_));
        Flush();
        markerWritten_ = false;
        return;
    }
    for (const std::string& name : names_)
        if (IsThere(Temporary(name))) DeleteFile(Temporary(name));
}

void FileReplacement::Commit() {
    for (const std::string& name : names_) FlushFile(Temporary(name));
    Flush();

    // The marker's contents, the names it covers, are for a person who finds
    // it; Recover goes by its existence alone.
    std::string covered;
    for (const std::string& name : names_) covered += name + "\n";
    RecordFile marker(Final(marker_));
    try {
        marker.Create(1);
    } catch (const RuntimeError&) {
        // Creating can fail after the name exists (a check of the new file
        // that follows the open): the marker never counted, so it goes with
        // the temporaries, and the old set stays as it was.
        RemoveFileQuietly(Final(marker_));
        throw;
    }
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

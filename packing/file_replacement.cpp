#include "packing/file_replacement.hpp"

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

std::string FileReplacement::Add(const std::string& name) {
    names_.push_back(name);
    return dir_ + name + kTemporarySuffix;
}

void FileReplacement::Commit() {
    for (const std::string& name : names_) FlushFile(dir_ + name + kTemporarySuffix);
    for (const std::string& name : names_) RenameFile(dir_ + name + kTemporarySuffix, dir_ + name);
    committed_ = true;
    FlushDirectory(dir_.empty() ? std::string("./") : dir_);
}

FileReplacement::~FileReplacement() {
    if (committed_) return;
    // Best effort: a temporary that cannot be removed is harmless, the old
    // file is still in place and the next replacement overwrites it.
    for (const std::string& name : names_) RemoveFileQuietly(dir_ + name + kTemporarySuffix);
}

}  // namespace vartomel

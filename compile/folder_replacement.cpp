#include "compile/folder_replacement.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/file_system.hpp"
#include "platform/runtime_error.hpp"

namespace vartomel {

namespace fs = std::filesystem;

namespace {

void FlushFiles(const std::string& dir) {
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        const int result = ::fsync(fd);
        const int err = errno;
        ::close(fd);
        if (result != 0 && err != EINVAL && err != EROFS)
            throw RuntimeError(kDiskWriteError, "flush", entry.path().string(), std::strerror(err));
    }
    FlushDirectory(dir);
}

// Swaps two names in one step where the system can (Linux's renameat2); the
// web build's memory file system cannot, nor can some file systems.
bool SwapNames(const std::string& a, const std::string& b) {
#ifdef RENAME_EXCHANGE
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
#else
    (void)a;
    (void)b;
    return false;
#endif
}

}  // namespace

std::string NormalFolder(const std::string& folder) {
    fs::path path = fs::absolute(fs::path(folder)).lexically_normal();
    std::string text = path.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::string FolderNamedBy(const std::string& folder) {
    fs::path path(NormalFolder(folder));
    // As the kernel does, a chain of links longer than 40 is a loop.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) return path.string();
        const fs::path link = fs::read_symlink(path, error);
        if (error) return path.string();
        path = NormalFolder((link.is_absolute() ? link : path.parent_path() / link).string());
    }
    throw RuntimeError(kPathNotFound, "create", folder, "its links lead round in a loop");
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    return names;
}

FolderReplacement::FolderReplacement(std::string target) : target_(FolderNamedBy(target)) {
    const fs::path path(target_);
    const fs::path parent = path.parent_path();
    std::error_code error;
    // The folders above the target are made as needed, as mkdir -p does.
    if (!path.filename().empty()) fs::create_directories(parent, error);
    if (path.filename().empty() || !fs::is_directory(parent, error))
        throw RuntimeError(kPathNotFound, "create", target_, "its parent folder cannot be made");
    if (fs::exists(path, error) && !fs::is_directory(path, error))
        throw RuntimeError(kAccessDenied, "create", target_, "it is a file, not a folder");
    std::string name = path.filename().string();
    name.insert(name.begin(), '.');
    name += ".new-XXXXXX";
    std::string pattern = (parent / name).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        const int err = errno;
        throw RuntimeError(RuntimeErrorFromErrno(err, kAccessDenied), "create", pattern,
                           std::strerror(err));
    }
    // mkdtemp makes the folder private; the world gets the permissions of any new folder.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(pattern.c_str(), 0777 & ~mask);
    temp_ = pattern + "/";
}

FolderReplacement::~FolderReplacement() {
    if (committed_) return;
    std::error_code ignored;
    fs::remove_all(temp_, ignored);
}

void FolderReplacement::Commit() {
    FlushFiles(temp_);
    const std::string temp = temp_.substr(0, temp_.size() - 1);
    std::error_code error;
    if (!fs::exists(target_, error)) {
        if (::rename(temp.c_str(), target_.c_str()) != 0) {
            const int err = errno;
            throw RuntimeError(RuntimeErrorFromErrno(err, kDiskWriteError), "rename", target_,
                               std::strerror(err));
        }
    } else if (!SwapNames(temp, target_)) {
        // A file system that cannot swap two names: move the old folder aside,
        // the new one in, and the old one back if that fails.
        const std::string aside = temp + ".old";
        if (::rename(target_.c_str(), aside.c_str()) != 0) {
            const int err = errno;
            throw RuntimeError(RuntimeErrorFromErrno(err, kDiskWriteError), "rename", target_,
                               std::strerror(err));
        }
        if (::rename(temp.c_str(), target_.c_str()) != 0) {
            const int err = errno;
            ::rename(aside.c_str(), target_.c_str());
            throw RuntimeError(RuntimeErrorFromErrno(err, kDiskWriteError), "rename", target_,
                               std::strerror(err));
        }
        committed_ = true;
        fs::remove_all(aside, error);
        FlushDirectory(fs::path(target_).parent_path().string());
        return;
    }
    // After the swap the temporary name holds the old content.
    committed_ = true;
    fs::remove_all(temp, error);
    FlushDirectory(fs::path(target_).parent_path().string());
}

}  // namespace vartomel

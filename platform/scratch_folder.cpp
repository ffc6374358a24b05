#include "platform/scratch_folder.hpp"

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/runtime_error.hpp"

namespace vartomel {

namespace fs = std::filesystem;

namespace {

std::string TemporaryFolder() {
    std::error_code error;
    const fs::path path = fs::temp_directory_path(error);
    return error ? std::string("/tmp") : path.string();
}

}  // namespace

ScratchFolder::ScratchFolder(std::string_view purpose, std::string_view forWhat)
    : ScratchFolder(TemporaryFolder(), purpose, forWhat) {}

ScratchFolder::ScratchFolder(const std::string& base, std::string_view purpose,
                             std::string_view forWhat) {
    std::string pattern =
        (fs::path(base) / ("vartomel-" + std::string(purpose) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw RuntimeError(RuntimeErrorFromErrno(errno, kAccessDenied), "create", pattern,
                           "no temporary folder for " + std::string(forWhat));
    dir_ = pattern + "/";
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

void ScratchFolder::Empty() const {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(dir_, ignored))
        fs::remove_all(entry.path(), ignored);
}

std::string WithoutFolderPath(std::string text, std::string_view folder) {
    if (folder.empty()) return text;
    for (auto at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
        text.erase(at, folder.size());
    return text;
}

std::string ScratchFolder::WithoutFolder(std::string text) const {
    return WithoutFolderPath(std::move(text), dir_);
}

}  // namespace vartomel

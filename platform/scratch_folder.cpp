#include "platform/scratch_folder.hpp"

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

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

std::string ScratchFolder::WithoutFolder(std::string text) const {
    for (auto at = text.find(dir_); at != std::string::npos; at = text.find(dir_, at))
        text.erase(at, dir_.size());
    return text;
}

}  // namespace vartomel

#pragma once
// What a hostile or careless world folder may hold at a data file's name
// instead of the file: a symlink to a file outside the folder, a symlink to
// nowhere (whose target a careless create would make), a FIFO, a directory,
// or a hard link to a file outside the folder. A test plants one, runs the
// game or the tool, and checks that nothing outside the folder changed.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "packing/data_file_table.hpp"
#include "packing/file_replacement.hpp"
#include "packing/file_sets.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel::testing {

enum class Plant { kLinkToFile, kDanglingLink, kFifo, kDirectory, kHardLink };

// Every plant that is no regular file, which the game and the tool refuse.
// A hard link is a regular file, whose other name they must never write:
// tested on its own.
inline constexpr Plant kEveryPlant[] = {Plant::kLinkToFile, Plant::kDanglingLink, Plant::kFifo,
                                        Plant::kDirectory};

// Every name of a file that the game or the tool may read or write in a
// world folder, from the table of data files: each file's name, a packed
// set member's packed name, the temporary of each while it is replaced, and
// the commit marker of each packed set.
inline std::vector<std::string> EveryNameInAWorldFolder() {
    std::vector<std::string> names;
    for (const DataFileEntry& entry : kDataFiles) {
        std::vector<std::string> forms = {std::string(entry.name)};
        if (entry.set != FileSet::kUnpacked) forms.push_back(PackedName(entry.file));
        for (const std::string& form : forms) {
            names.push_back(form);
            names.push_back(form + kTemporarySuffix);
        }
        if (entry.role == FileRole::kRunTable)
            names.push_back(std::string(entry.name) + kCommitMarkerSuffix);
    }
    return names;
}

inline const char* NameOf(Plant plant) {
    switch (plant) {
        case Plant::kLinkToFile:
            return "a link to a file outside";
        case Plant::kDanglingLink:
            return "a link to nowhere";
        case Plant::kFifo:
            return "a FIFO";
        case Plant::kDirectory:
            return "a directory";
        case Plant::kHardLink:
            return "a hard link to a file outside";
    }
    return "?";
}

class PlantedFile {
  public:
    // Plants `plant` at dir/name. A file already there is moved outside the
    // folder first and becomes the link's target, so that what the link
    // leads to is a valid file of its kind; otherwise the target holds a few
    // bytes of its own. The target's time of last change is set far back,
    // so that a write that puts back the very bytes it held still shows.
    PlantedFile(const TempDir& dir, const std::string& name, Plant plant)
        : target_(outside_.File("victim")), missing_(outside_.File("created")) {
        const std::string at = dir.File(name);
        std::error_code none;
        if (std::filesystem::exists(std::filesystem::symlink_status(at, none)))
            std::filesystem::rename(at, target_);
        else
            outside_.Write("victim", {'n', 'o', 't', ' ', 'y', 'o', 'u', 'r', 's'});
        const struct timespec longAgo[2] = {{kLongAgo, 0}, {kLongAgo, 0}};
        ::utimensat(AT_FDCWD, target_.c_str(), longAgo, 0);
        before_ = outside_.Read("victim");
        switch (plant) {
            case Plant::kLinkToFile:
                std::filesystem::create_symlink(target_, at);
                break;
            case Plant::kDanglingLink:
                std::filesystem::create_symlink(missing_, at);
                break;
            case Plant::kFifo:
                ::mkfifo(at.c_str(), 0644);
                break;
            case Plant::kDirectory:
                std::filesystem::create_directory(at);
                break;
            case Plant::kHardLink:
                std::filesystem::create_hard_link(target_, at);
                break;
        }
    }

    // The target holds what it held and was never written, and no file was
    // made where the link to nowhere points.
    bool OutsideUnchanged() const {
        struct stat info {};
        return outside_.Read("victim") == before_ && ::stat(target_.c_str(), &info) == 0 &&
               info.st_mtim.tv_sec == kLongAgo && !std::filesystem::exists(missing_);
    }

  private:
    // 2001-09-09, long before any test ran.
    static constexpr time_t kLongAgo = 1000000000;

    TempDir outside_;
    std::string target_;
    std::string missing_;
    std::vector<unsigned char> before_;
};

}  // namespace vartomel::testing

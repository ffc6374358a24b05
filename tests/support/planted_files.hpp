#pragma once
// What a hostile or careless world folder may hold at a data file's name
// instead of the file: a symlink to a file outside the folder, a symlink to
// nowhere (whose target a careless create would make), a FIFO, a directory.
// A test plants one, runs the game or the tool, and checks that nothing
// outside the folder changed.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"

namespace vartomel::testing {

enum class Plant { kLinkToFile, kDanglingLink, kFifo, kDirectory };

inline constexpr Plant kEveryPlant[] = {Plant::kLinkToFile, Plant::kDanglingLink, Plant::kFifo,
                                        Plant::kDirectory};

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
    }
    return "?";
}

class PlantedFile {
  public:
    // Plants `plant` at dir/name. A file already there is moved outside the
    // folder first and becomes the link's target, so that what the link
    // leads to is a valid file of its kind; otherwise the target holds a few
    // bytes of its own.
    PlantedFile(const TempDir& dir, const std::string& name, Plant plant)
        : target_(outside_.File("victim")), missing_(outside_.File("created")) {
        const std::string at = dir.File(name);
        std::error_code none;
        if (std::filesystem::exists(std::filesystem::symlink_status(at, none)))
            std::filesystem::rename(at, target_);
        else
            outside_.Write("victim", {'n', 'o', 't', ' ', 'y', 'o', 'u', 'r', 's'});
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
        }
    }

    // The target holds what it held, and no file was made where the link
    // to nowhere points.
    bool OutsideUnchanged() const {
        return outside_.Read("victim") == before_ && !std::filesystem::exists(missing_);
    }

  private:
    TempDir outside_;
    std::string target_;
    std::string missing_;
    std::vector<unsigned char> before_;
};

}  // namespace vartomel::testing

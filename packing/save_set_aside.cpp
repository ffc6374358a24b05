#include "packing/save_set_aside.hpp"

#include "packing/data_file_table.hpp"
#include "packing/shipped_files.hpp"
#include "platform/file_system.hpp"
#include "platform/runtime_error.hpp"

namespace vartomel {

namespace {

constexpr int kMostTries = 1000;

}  // namespace

std::vector<std::string> PackedSaveSetNames() {
    std::vector<std::string> names;
    for (const ShippedFile& file : ShippedFiles(Shipment::kSavedPosition))
        names.push_back(file.name);
    return names;
}

std::string SetAsideFolderName(const std::tm& now) {
    char stamp[32] = {};
    if (std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &now) == 0) stamp[0] = '\0';
    return std::string("save-set-") + stamp + ".bad";
}

std::string SetAsideSaveSet(const std::string& dataDir, const std::tm& now) {
    const std::string base = SetAsideFolderName(now);
    const std::string stem = base.substr(0, base.size() - 4);
    std::string folder = base;
    for (int k = 2; !MakeDirectory(dataDir + folder); ++k) {
        if (k > kMostTries)
            throw RuntimeError(kAccessDenied, "create", dataDir + base,
                               "every name for the saved position set aside is taken");
        folder = stem + "-" + std::to_string(k) + ".bad";
    }
    const std::string into = dataDir + folder + "/";
    // Each name is moved as it is, whatever it holds (a link is moved, never
    // followed), so that a set of any kind goes aside whole; a move that
    // fails before any other leaves no empty folder behind.
    bool moved = false;
    for (const std::string& name : PackedSaveSetNames()) {
        if (!FileExists(dataDir + name)) continue;
        try {
            MoveEntry(dataDir + name, into + name);
        } catch (const RuntimeError&) {
            if (!moved) RemoveEmptyDirectoryQuietly(dataDir + folder);
            throw;
        }
        moved = true;
    }
    FlushDirectory(into);
    FlushDirectory(dataDir.empty() ? std::string("./") : dataDir);
    return folder;
}

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) local = std::tm{};
    return local;
}

}  // namespace vartomel

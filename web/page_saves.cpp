#include "web/page_saves.hpp"

#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/save_load.hpp"
#include "packing/data_file_table.hpp"
#include "packing/shipped_files.hpp"
#include "platform/cp852.hpp"
#include "platform/runtime_error.hpp"

namespace vartomel {

namespace {

// clang-format off
// The name of the page's failure to store the set just written, in memory
// the caller frees; 0 when it is stored, or when no page stores sets.
EM_ASYNC_JS(int, PageKeepSave, (), {
    if (!Module.vartomelKeepSave) return 0;
    const failure = await Module.vartomelKeepSave();
    if (!failure) return 0;
    const text = String(failure);
    const size = lengthBytesUTF8(text) + 1;
    const memory = _malloc(size);
    stringToUTF8(text, memory, size);
    return memory;
});
// clang-format on

// Why the page could not store a set, after the text of position_not_saved.
struct StorageFailure {
    std::string_view name;  // as the page names it
    EngineText reason;
};
constexpr StorageFailure kStorageFailures[] = {
    {"full", EngineText::kReasonStorageFull},
    {"closed", EngineText::kReasonStorageClosed},
    {"unanswered", EngineText::kReasonStorageUnanswered},
};

EngineText ReasonFor(std::string_view failure) {
    for (const StorageFailure& known : kStorageFailures)
        if (known.name == failure) return known.reason;
    return EngineText::kReasonStorageFailed;
}

// Every file of a save set in the folder: the plain files, the packed ones,
// the table and the fingerprint of the world.
std::vector<std::string> SaveSetFileNames() {
    std::vector<std::string> names;
    for (const ShippedFile& shipped : ShippedFiles(Shipment::kSavedPosition)) {
        names.push_back(shipped.name);
        if (shipped.name != NameOf(shipped.file)) names.emplace_back(NameOf(shipped.file));
    }
    return names;
}

// The save set's files as they are in the folder, to put back when the
// next set is not stored. The folder is the page's memory file system,
// which only the game and the page write.
class SaveSetCopy {
  public:
    explicit SaveSetCopy(const std::string& dataDir) : dataDir_(dataDir) {
        for (const std::string& name : SaveSetFileNames()) {
            std::ifstream in(dataDir_ + name, std::ios::binary);
            if (!in) {
                files_[name] = std::nullopt;
                continue;
            }
            std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (in.bad()) throw RuntimeError(kDiskReadError, "read", dataDir_ + name);
            files_[name] = std::move(bytes);
        }
    }

    void PutBack() const {
        for (const auto& [name, bytes] : files_) {
            const std::string path = dataDir_ + name;
            if (!bytes) {
                std::remove(path.c_str());
                continue;
            }
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
            out.close();
            if (!out) throw RuntimeError(kDiskWriteError, "write", path);
        }
    }

  private:
    std::string dataDir_;
    std::map<std::string, std::optional<std::string>> files_;
};

}  // namespace

void SaveOnPage(Game& game) {
    const SaveSetCopy previous(game.DataDir);
    SaveAndKeepPosition(game, [&previous](Game& saving) -> std::optional<std::string> {
        const int failure = PageKeepSave();
        if (failure == 0) return std::nullopt;
        char* name = reinterpret_cast<char*>(static_cast<std::uintptr_t>(failure));
        std::string reason(saving.display.texts[ReasonFor(name)]);
        std::free(name);
        previous.PutBack();
        return reason;
    });
}

}  // namespace vartomel

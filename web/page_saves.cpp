#include "web/page_saves.hpp"

#include <emscripten.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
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
// 0 when the set just written is stored, or when no page stores sets; 1
// when it is not, with the name of the page's failure written to memory the
// caller frees and its address to *nameAddress (an unsigned address, as
// web/page_input.hpp says of the text typed).
EM_ASYNC_JS(int, PageKeepSave, (std::uint32_t* nameAddress), {
    if (!Module.vartomelKeepSave) return 0;
    const failure = await Module.vartomelKeepSave();
    if (!failure) return 0;
    const text = String(failure);
    const size = lengthBytesUTF8(text) + 1;
    const memory = _malloc(size) >>> 0;
    if (memory !== 0) stringToUTF8(text, memory, size);
    HEAPU32[(nameAddress >>> 0) / 4] = memory;
    return 1;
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
    // Plain POSIX calls on the page's memory file system, which only the
    // game and the page write (no other name can lead anywhere else), and
    // not iostreams, which would more than double the size of the module.
    explicit SaveSetCopy(const std::string& dataDir) : dataDir_(dataDir) {
        for (const std::string& name : SaveSetFileNames()) {
            const std::string path = dataDir_ + name;
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                if (errno != ENOENT) throw RuntimeError(kDiskReadError, "read", path);
                files_[name] = std::nullopt;
                continue;
            }
            std::vector<std::uint8_t> bytes;
            std::uint8_t block[4096];
            for (;;) {
                const ssize_t got = ::read(fd, block, sizeof block);
                if (got < 0 && errno == EINTR) continue;
                if (got <= 0) {
                    ::close(fd);
                    if (got < 0) throw RuntimeError(kDiskReadError, "read", path);
                    break;
                }
                bytes.insert(bytes.end(), block, block + got);
            }
            files_[name] = std::move(bytes);
        }
    }

    void PutBack() const {
        for (const auto& [name, bytes] : files_) {
            const std::string path = dataDir_ + name;
            if (!bytes) {
                if (::unlink(path.c_str()) != 0 && errno != ENOENT)
                    throw RuntimeError(kDiskWriteError, "delete", path);
                continue;
            }
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (fd < 0) throw RuntimeError(kDiskWriteError, "create", path);
            std::size_t done = 0;
            while (done < bytes->size()) {
                const ssize_t put = ::write(fd, bytes->data() + done, bytes->size() - done);
                if (put < 0 && errno == EINTR) continue;
                if (put <= 0) {
                    ::close(fd);
                    throw RuntimeError(kDiskWriteError, "write", path);
                }
                done += static_cast<std::size_t>(put);
            }
            if (::close(fd) != 0) throw RuntimeError(kDiskWriteError, "write", path);
        }
    }

  private:
    std::string dataDir_;
    std::map<std::string, std::optional<std::vector<std::uint8_t>>> files_;
};

}  // namespace

void SaveOnPage(Game& game) {
    const SaveSetCopy previous(game.DataDir);
    SaveAndKeepPosition(game, [&previous](Game& saving) -> std::optional<std::string> {
        std::uint32_t nameAddress = 0;
        if (PageKeepSave(&nameAddress) == 0) return std::nullopt;
        // A name the page could not allocate is a failure all the same.
        char* name = reinterpret_cast<char*>(static_cast<std::uintptr_t>(nameAddress));
        std::string reason(saving.display.texts[ReasonFor(name == nullptr ? "" : name)]);
        std::free(name);
        previous.PutBack();
        return reason;
    });
}

}  // namespace vartomel

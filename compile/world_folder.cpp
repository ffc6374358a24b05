#include "compile/world_folder.hpp"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "packing/engine_texts_file.hpp"
#include "packing/file_sets.hpp"
#include "platform/runtime_error.hpp"
#include "platform/scratch_folder.hpp"
#include "source/input_file.hpp"
#include "source/source_file.hpp"
#include "source/source_reader.hpp"

namespace vartomel {

namespace fs = std::filesystem;

namespace {

class QuietReport final : public FileSetReport {
  public:
    void Heading(EngineText) override {}
    void FileName(std::string_view) override {}
};

void WriteScratchFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw RuntimeError(kDiskWriteError, "write", path);
}

std::string WithSeparator(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// Reads every whole record of a file into records; the rest is an error.
template <typename Record>
void ReadRecords(const std::string& path, const std::string& shownName,
                 std::vector<Record>& records, MessageLog& log) {
    std::string bytes;
    try {
        bytes = ReadInputFile(path, kMostRecordsInAFile * sizeof(Record));
    } catch (const RuntimeError&) {
        log.Error(shownName, {}, "the file is missing");
        return;
    } catch (const InputRefused& refused) {
        log.Error(shownName, {}, refused.Reason());
        return;
    }
    const std::size_t size = sizeof(Record);
    if (bytes.size() % size != 0)
        log.Error(shownName, {},
                  std::to_string(bytes.size()) + " bytes are not a whole number of " +
                      std::to_string(size) + "-byte records: the last " +
                      std::to_string(bytes.size() % size) + " bytes are left over");
    records.resize(bytes.size() / size);
    if (!records.empty()) std::memcpy(records.data(), bytes.data(), records.size() * size);
}

template <typename Record>
void ReadSingleRecord(const std::string& path, const std::string& shownName, Record& record,
                      MessageLog& log) {
    std::vector<Record> records;
    const std::size_t errors = log.ErrorCount();
    ReadRecords(path, shownName, records, log);
    if (records.size() != 1 && log.ErrorCount() == errors)
        log.Error(shownName, {},
                  "holds " + std::to_string(records.size()) + " records; it must hold exactly one");
    if (!records.empty()) record = records.front();
}

}  // namespace

bool IsSourceFolder(const std::string& dir) {
    // Any entry of that name, so that a world.yaml that cannot be read is
    // reported as such rather than the folder checked as a world.
    std::error_code error;
    return fs::symlink_status(fs::path(dir) / kWorldSourceFile, error).type() !=
           fs::file_type::not_found;
}

WorldFolder ReadWorldFolder(const std::string& given, MessageLog& log) {
    WorldFolder world;
    const std::string dir = WithSeparator(given);
    std::error_code error;
    if (!fs::is_directory(dir, error)) {
        log.Error(given, {}, "there is no such folder");
        return world;
    }
    world.packed = fs::exists(PathIn(dir, DataFile::kWorldRunTable), error);

    std::optional<ScratchFolder> scratch;
    std::string plainDir = dir;
    if (world.packed) {
        scratch.emplace("world", "the unpacked world");
        plainDir = scratch->Dir();
        // The packed set is copied, then unpacked beside the copies.
        bool complete = true;
        std::vector<std::pair<std::string, std::uintmax_t>> names{
            {std::string(NameOf(DataFile::kWorldRunTable)), kMostWorldRunTableBytes}};
        // A packed file holds no more than its plain file's bytes.
        for (const DataFile file : kWorldSet)
            names.emplace_back(PackedName(file), MostBytesOf(file));
        for (const auto& [name, mostBytes] : names) {
            try {
                WriteScratchFile(plainDir + name, ReadInputFile(dir + name, mostBytes));
            } catch (const RuntimeError&) {
                log.Error(dir + name, {},
                          "the file is missing: a packed world holds every file of the world set");
                complete = false;
            } catch (const InputRefused& refused) {
                log.Error(dir + name, {}, refused.Reason());
                complete = false;
            }
        }
        if (!complete) return world;
        try {
            PackingState state;
            QuietReport report;
            UnpackWorldFiles(state, plainDir, report);
        } catch (const RuntimeError& failure) {
            // The message names the copy; the author knows the file by its own folder.
            std::string file = failure.File();
            if (file.rfind(plainDir, 0) == 0) file = dir + file.substr(plainDir.size());
            std::string what = failure.what();
            for (std::size_t at = what.find(plainDir); at != std::string::npos;
                 at = what.find(plainDir, at))
                what.replace(at, plainDir.size(), dir);
            log.Error(file, {}, "cannot be unpacked: " + what);
            return world;
        }
    }

    world.readable = true;
    ForEachWorldFile(world.files, [&](DataFile file, auto& member) {
        const std::string path = PathIn(plainDir, file);
        // A packed file's damage is the packed file's, named as the author's.
        const std::string shown = world.packed ? dir + PackedName(file) : PathIn(dir, file);
        if constexpr (kIsRecordVector<std::decay_t<decltype(member)>>) {
            ReadRecords(path, shown, member, log);
        } else {
            ReadSingleRecord(path, shown, member, log);
        }
    });
    for (auto [file, text] :
         {std::pair{DataFile::kHelp, &world.help}, std::pair{DataFile::kLogo, &world.logo},
          std::pair{DataFile::kClosing, &world.closing},
          std::pair{DataFile::kTexts, &world.texts}}) {
        const std::string path = PathIn(dir, file);
        try {
            *text = ReadInputFile(path, kMostScreenTextBytes);
        } catch (const RuntimeError&) {
            // None is required.
        } catch (const InputRefused& refused) {
            log.Error(path, {}, refused.Reason());
        }
    }
    // A texts file of a form the game refuses is an error of the world.
    if (world.texts) {
        EngineTextValues values;
        EngineTextLines lines;
        if (const std::optional<EngineTextsFault> fault =
                ParseEngineTextsFile(*world.texts, values, lines))
            log.Error(
                PathIn(dir, DataFile::kTexts),
                fault->line > 0 ? SourcePlace{static_cast<int>(fault->line), 1} : SourcePlace{},
                fault->what + "; the game refuses the world with this file");
    }
    return world;
}

}  // namespace vartomel

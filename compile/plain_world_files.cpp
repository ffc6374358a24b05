#include "compile/plain_world_files.hpp"

#include "compile/world_files.hpp"
#include "compile/world_manifest.hpp"
#include "packing/file_sets.hpp"
#include "packing/packing_state.hpp"
#include "packing/shipped_files.hpp"
#include "packing/unpack.hpp"
#include "platform/cp852.hpp"
#include "platform/file_system.hpp"
#include "platform/runtime_error.hpp"
#include "source/input_file.hpp"

namespace vartomel {

namespace {

constexpr int kDone = 0;
constexpr int kRefused = 2;

std::string WithSeparator(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

class PrintedReport final : public FileSetReport {
  public:
    PrintedReport(std::ostream& out, const char* verb) : out_(out), verb_(verb) {}
    void Heading(EngineText) override {}
    void FileName(std::string_view name) override {
        out_ << verb_ << ' ' << Cp852ToUtf8(name) << '\n';
    }

  private:
    std::ostream& out_;
    const char* verb_;
};

int Refuse(std::ostream& err, const std::string& message, const std::string& nothing) {
    err << "vartomel-world: " << message << "; " << nothing << "\n";
    return kRefused;
}

}  // namespace

int PackWorldFolder(const std::string& given, std::ostream& out, std::ostream& err) {
    const std::string dir = WithSeparator(given);
    try {
        for (const DataFile file : kWorldSet) {
            const std::string path = PathIn(dir, file);
            const std::uintmax_t size = RequireInputFile(path, MostBytesOf(file));
            if (size % RecordSizeOf(file) != 0)
                return Refuse(err,
                              path + ": " + std::to_string(size) +
                                  " bytes are not a whole number of " +
                                  std::to_string(RecordSizeOf(file)) + "-byte records",
                              "nothing was packed");
        }
    } catch (const InputRefused& refused) {
        return Refuse(err, refused.what(), "nothing was packed");
    } catch (const RuntimeError& missing) {
        return Refuse(err, missing.File() + ": the file is missing; pack needs all 13 plain files",
                      "nothing was packed");
    }
    // The title of the manifest there is kept; the rest is the folder's now.
    const std::optional<std::string> title = ManifestTitle(dir);
    if (!title && FileExists(dir + kWorldManifestName))
        err << "vartomel-world: " << dir << kWorldManifestName
            << " could not be read: the world's title is not kept\n";
    // The intro for the manifest; a world the game would refuse (a story
    // file without its one record) has none there.
    WorldFiles world;
    try {
        world = WorldFiles::ReadFrom(dir);
    } catch (const RuntimeError&) {
    }
    PackingState state;
    PrintedReport report(out, "packing");
    PackWorldFiles(state, dir, report);
    WriteWorldManifest(dir, title.value_or(""), world);
    return kDone;
}

int UnpackWorldFolder(const std::string& given, std::ostream& out, std::ostream& err) {
    const std::string dir = WithSeparator(given);
    const std::string tablePath = PathIn(dir, RunTableOf(FileSet::kWorld));
    try {
        RequireInputFile(tablePath, kMostWorldRunTableBytes);
        for (const DataFile file : kWorldSet)
            RequireInputFile(dir + PackedName(file), MostBytesOf(file));
    } catch (const InputRefused& refused) {
        return Refuse(err, refused.what(), "nothing was unpacked");
    } catch (const RuntimeError& missing) {
        return Refuse(err,
                      missing.File() +
                          ": the file is missing; a packed world holds data.cfg and "
                          "the 13 packed files",
                      "nothing was unpacked");
    }
    // A link or a FIFO where a plain file is to be written is refused before
    // anything is written, as the game refuses it.
    for (const DataFile file : kWorldSet) RequireRegularOrAbsent(PathIn(dir, file), "create");
    PackingState state;
    PrintedReport report(out, "unpacking");
    SetTable table(tablePath);
    for (const DataFile file : kWorldSet) {
        report.FileName(NameOf(file));
        const std::string plain = PathIn(dir, file);
        const std::string temporary = plain + ".tmp";
        try {
            UnpackFile(state, dir + PackedName(file), temporary, table, FileSet::kWorld);
        } catch (const RuntimeError&) {
            // The damage is a runtime error of its own number, as the game's
            // unpacking reports it.
            RemoveFileQuietly(temporary);
            err << "vartomel-world: the plain files from " << NameOf(file)
                << " on were left as they were\n";
            throw;
        }
        RenameFile(temporary, plain);
    }
    table.Close();
    return kDone;
}

}  // namespace vartomel

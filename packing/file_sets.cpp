#include "packing/file_sets.hpp"

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "packing/file_replacement.hpp"
#include "packing/pack.hpp"
#include "packing/save_set_aside.hpp"
#include "packing/unpack.hpp"
#include "platform/file_system.hpp"
#include "platform/record_file.hpp"

namespace vartomel {

namespace {

void UnpackSet(PackingState& state, const std::string& dataDir, std::span<const DataFile> members,
               FileSet set, FileSetReport& report) {
    SetTable table(PathIn(dataDir, RunTableOf(set)));
    for (const DataFile file : members) {
        report.FileName(NameOf(file));
        // A text file is only read: its zeros, most of it, are left unwritten.
        // Every other file is copied or written into, and is written whole.
        const ZeroBytes zeros =
            EntryOf(file).role == FileRole::kText ? ZeroBytes::kLeftAsHoles : ZeroBytes::kWritten;
        UnpackFile(state, dataDir + PackedName(file), PathIn(dataDir, file), table, set, zeros);
    }
    table.Close();
}

enum class ReportNames { kNo, kYes };

class SilentReport final : public FileSetReport {
  public:
    void Heading(EngineText) override {}
    void FileName(std::string_view) override {}
};

// Where the plain files that a packing packs come from.
enum class PlainFiles {
    kAsTheyAre,          // the plain files in place, which stay as they are
    kCopiedFromWorking,  // copies of the working files, replaced with the packed set
};

// The replacement of a set's packed files and its table, all or nothing;
// for the save set also of its fingerprint, and, when a save copies the
// working files, of the plain save files. Its commit marker is named after
// the set's table ("datasave.cfg.commit").
struct SetReplacement {
    SetReplacement(const std::string& dataDir, std::span<const DataFile> members, FileSet set,
                   PlainFiles plain)
        : replacement(dataDir, std::string(NameOf(RunTableOf(set))) + kCommitMarkerSuffix) {
        for (const DataFile file : members)
            packedFiles.push_back(replacement.Add(PackedName(file)));
        table = replacement.Add(std::string(NameOf(RunTableOf(set))));
        if (set == FileSet::kSave)
            fingerprint = replacement.Add(std::string(NameOf(DataFile::kSavedWorldFingerprint)));
        for (const DataFile file : members)
            plainFiles.push_back(plain == PlainFiles::kCopiedFromWorking
                                     ? replacement.Add(std::string(NameOf(file)))
                                     : PathIn(dataDir, file));
    }

    FileReplacement replacement;
    std::vector<std::string> packedFiles;  // the temporaries, in the set's order
    std::string table;
    std::string fingerprint;              // the save set's
    std::vector<std::string> plainFiles;  // what is packed, in the set's order
};

WorldFingerprint FingerprintFor(PackingState& state, const std::string& dataDir) {
    if (!state.worldFingerprint) state.worldFingerprint = FingerprintOfWorld(dataDir);
    return *state.worldFingerprint;
}

void WriteTextFile(const std::string& path, std::string_view text) {
    RecordFile file(path);
    file.Create(1);
    file.WriteBlock(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    file.Close();
}

// The saved copies in the order of the working files they copy: the
// locations, the hero, the items, the creatures; as indexes into the set.
consteval std::array<std::size_t, kSaveSet.size()> SaveSetInWorkingOrder() {
    std::array<std::size_t, kSaveSet.size()> order{};
    std::size_t k = 0;
    for (const DataFileEntry& working : kDataFiles) {
        if (working.role != FileRole::kWorking) continue;
        for (std::size_t i = 0; i < kSaveSet.size(); ++i)
            if (EntryOf(kSaveSet[i]).copyOf == working.file) order[k++] = i;
    }
    return order;
}

// Finishes or clears away an interrupted replacement of the set, creates the
// new table, shows the heading (if any), packs every file of the set into
// temporaries, and puts the new packed files and the new table in place
// together; the save set with its fingerprint and, copied from the working
// files first, its plain files.
void PackSetOnce(PackingState& state, SetReplacement& replacing, const std::string& dataDir,
                 std::span<const DataFile> members, FileSet set, PlainFiles plain,
                 std::optional<EngineText> heading, ReportNames reportNames,
                 FileSetReport& report) {
    replacing.replacement.Recover();
    if (plain == PlainFiles::kCopiedFromWorking) {
        for (const std::size_t i : SaveSetInWorkingOrder()) {
            CopyFileBytes(PathIn(dataDir, EntryOf(members[i]).copyOf), replacing.plainFiles[i]);
            // Written to the disk while the set is packed: the commit's
            // flush of it then waits for little.
            StartWritingBack(replacing.plainFiles[i]);
        }
    }

    RecordFile tableFile(replacing.table);
    tableFile.Create(kZeroRunRecordSize);
    tableFile.Close();
    if (heading) report.Heading(*heading);
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (reportNames == ReportNames::kYes) report.FileName(NameOf(members[i]));
        PackFile(state, replacing.plainFiles[i], replacing.packedFiles[i], replacing.table);
    }
    if (set == FileSet::kSave)
        WriteTextFile(replacing.fingerprint, FingerprintText(FingerprintFor(state, dataDir)));
    replacing.replacement.Commit();
}

void PackSet(PackingState& state, const std::string& dataDir, std::span<const DataFile> members,
             FileSet set, PlainFiles plain, std::optional<EngineText> heading,
             ReportNames reportNames, FileSetReport& report) {
    SetReplacement replacing(dataDir, members, set, plain);
    if (set != FileSet::kSave) {
        PackSetOnce(state, replacing, dataDir, members, set, plain, heading, reportNames, report);
        return;
    }
    try {
        PackSetOnce(state, replacing, dataDir, members, set, plain, heading, reportNames, report);
    } catch (const RuntimeError& error) {
        // Thrown while the replacement is alive: its temporaries are
        // removed on the way out, and the previous set is as it was.
        if (!replacing.replacement.PastCommitPoint()) throw SaveSetNotWritten(error);
        throw;
    }
}

// ---- the checks of a save set at start ----

// The sizes the save set's files must have: those of the world's base files
// that their working files are copies of, as just unpacked.
std::array<std::uint64_t, kSaveSet.size()> SavedSizes(const std::string& dataDir) {
    std::array<std::uint64_t, kSaveSet.size()> sizes{};
    for (std::size_t k = 0; k < kSaveSet.size(); ++k) {
        RecordFile base(PathIn(dataDir, EntryOf(EntryOf(kSaveSet[k]).copyOf).copyOf));
        base.Open(1);
        sizes[k] = base.SizeInBytes();
        base.Close();
    }
    return sizes;
}

std::optional<std::vector<std::uint8_t>> ReadWhole(const std::string& path, std::uint64_t largest) {
    RecordFile file(path);
    file.Open(1);
    const std::uint64_t size = file.SizeInBytes();
    if (size > largest) {
        file.Close();
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.ReadBlock(bytes);
    file.Close();
    return bytes;
}

// Whether the table gives each file of the set the size it must have, with
// every run inside it; what is wrong, or nothing. Checked before anything is
// unpacked, so that a damaged table never makes the decoder write more than
// the set can hold. The rest of the table the decoder checks.
std::string TableSizesProblem(const std::string& tablePath,
                              const std::array<std::uint64_t, kSaveSet.size()>& sizes) {
    // At most one run for each byte and an end record for each file.
    std::uint64_t largest = 0;
    for (const std::uint64_t size : sizes) largest += (size + 1) * kZeroRunRecordSize;
    const auto table = ReadWhole(tablePath, largest);
    if (!table) return "the table is larger than the runs of the set's files can be";
    std::size_t at = 0;
    for (std::size_t k = 0; k < kSaveSet.size(); ++k) {
        const std::string file(NameOf(kSaveSet[k]));
        const auto size = static_cast<std::int64_t>(sizes[k]);
        for (;;) {
            if (at + kZeroRunRecordSize > table->size())
                return "the table ends before the end record of " + file;
            const ZeroRunRecord record = LoadZeroRun(
                std::span<const std::uint8_t>(*table).subspan(at).first<kZeroRunRecordSize>());
            at += kZeroRunRecordSize;
            if (record.IsEnd()) {
                if (record.start != size)
                    return "the table gives " + file + " " + std::to_string(record.start) +
                           " bytes where this world's file has " + std::to_string(size);
                break;
            }
            if (record.start < 0 || record.length <= 0 ||
                std::int64_t{record.start} + record.length > size)
                return "a run of " + file + " lies outside the " + std::to_string(size) +
                       " bytes of this world's file";
        }
    }
    return {};
}

// The names of the packed save set's files, where a failure of its
// unpacking points when the set itself is damaged.
bool NamesThePackedSet(const RuntimeError& error, const std::string& dataDir) {
    for (const std::string& name : PackedSaveSetNames())
        if (error.File() == dataDir + name) return true;
    return false;
}

// Why the save set in dataDir cannot be loaded in this world, or nothing;
// unpacked into its plain files when it can.
std::string CheckAndUnpackSaveSet(PackingState& state, const std::string& dataDir,
                                  FileSetReport& report, const SavedRecordsCheck& checkRecords) {
    // Nothing of a set is opened before each of its names is known to hold
    // a regular file or nothing.
    for (const std::string& name : PackedSaveSetNames())
        if (const char* kind = NonRegularKind(dataDir + name)) return name + " " + kind;
    for (const DataFile file : kSaveSet)
        if (!FileExists(dataDir + PackedName(file))) return PackedName(file) + " is missing";
    const std::string tablePath = PathIn(dataDir, DataFile::kSaveRunTable);
    if (!FileExists(tablePath)) return std::string(NameOf(DataFile::kSaveRunTable)) + " is missing";

    const std::string fingerprintPath = PathIn(dataDir, DataFile::kSavedWorldFingerprint);
    if (FileExists(fingerprintPath)) {
        const auto text = ReadWhole(fingerprintPath, 64);
        const auto fingerprint =
            text ? ParseFingerprint(
                       std::string_view(reinterpret_cast<const char*>(text->data()), text->size()))
                 : std::nullopt;
        if (!fingerprint) return "its world fingerprint is damaged";
        if (*fingerprint != FingerprintFor(state, dataDir))
            return "it was saved in another world, or in another build of this one";
    }
    if (std::string problem = TableSizesProblem(tablePath, SavedSizes(dataDir)); !problem.empty())
        return problem;

    state.SaveRunIndex = -1;
    UnpackSet(state, dataDir, kSaveSet, FileSet::kSave, report);
    return checkRecords ? checkRecords(dataDir) : std::string();
}

std::string UnpackCheckedSaveSet(PackingState& state, const std::string& dataDir,
                                 FileSetReport& report, const SavedRecordsCheck& checkRecords) {
    try {
        return CheckAndUnpackSaveSet(state, dataDir, report, checkRecords);
    } catch (const RuntimeError& error) {
        // Reading the set failed: it is damaged. Reading the world or
        // writing the plain save files failed: the disk is, and that ends
        // the run.
        if (!NamesThePackedSet(error, dataDir)) throw;
        return error.what();
    }
}

}  // namespace

void UnpackWorldFiles(PackingState& state, const std::string& dataDir, FileSetReport& report) {
    report.Heading(EngineText::kUnpacking);
    state.WorldRunIndex = -1;
    UnpackSet(state, dataDir, kWorldSet, FileSet::kWorld, report);
    state.worldFingerprint = FingerprintOfWorld(dataDir);
}

StartSaveSet UnpackStartFiles(PackingState& state, const std::string& dataDir,
                              FileSetReport& report, const std::tm& now,
                              const SavedRecordsCheck& checkRecords) {
    UnpackWorldFiles(state, dataDir, report);
    StartSaveSet found;
    bool any = false;
    for (const std::string& name : PackedSaveSetNames()) any = any || FileExists(dataDir + name);
    if (!any) return found;
    found.reason = UnpackCheckedSaveSet(state, dataDir, report, checkRecords);
    if (found.reason.empty()) {
        found.found = StartSaveSet::Found::kUnpacked;
        return found;
    }
    found.found = StartSaveSet::Found::kSetAside;
    found.folder = SetAsideUnloadableSaveSet(dataDir, now);
    return found;
}

StartSaveSet UnpackStartFiles(PackingState& state, const std::string& dataDir,
                              FileSetReport& report, const SavedRecordsCheck& checkRecords) {
    return UnpackStartFiles(state, dataDir, report, LocalTimeNow(), checkRecords);
}

std::string SetAsideUnloadableSaveSet(const std::string& dataDir, const std::tm& now) {
    // The plain files are the set unpacked, or what a failed unpacking
    // wrote: ours, not part of the set.
    for (const DataFile file : kSaveSet)
        if (FileExists(PathIn(dataDir, file))) DeleteFile(PathIn(dataDir, file));
    return SetAsideSaveSet(dataDir, now);
}

void RecoverSaveFiles(const std::string& dataDir) {
    // Either kind of save may have been cut short: a save's, which replaces
    // the plain files too, or the exit's.
    SetReplacement(dataDir, kSaveSet, FileSet::kSave, PlainFiles::kCopiedFromWorking)
        .replacement.Recover();
    for (const DataFile file : kSaveSet)
        if (FileExists(PathIn(dataDir, file))) DeleteFile(PathIn(dataDir, file));
}

void WriteSaveSet(PackingState& state, const std::string& dataDir) {
    SilentReport silent;
    PackSet(state, dataDir, kSaveSet, FileSet::kSave, PlainFiles::kCopiedFromWorking, std::nullopt,
            ReportNames::kNo, silent);
}

void PackSaveSet(PackingState& state, const std::string& dataDir) {
    SilentReport silent;
    PackSet(state, dataDir, kSaveSet, FileSet::kSave, PlainFiles::kAsTheyAre, std::nullopt,
            ReportNames::kNo, silent);
}

void PackSaveFiles(PackingState& state, const std::string& dataDir, FileSetReport& report) {
    if (!FileExists(PathIn(dataDir, kSaveSet[0]))) return;
    PackSet(state, dataDir, kSaveSet, FileSet::kSave, PlainFiles::kAsTheyAre,
            EngineText::kPackingSave, ReportNames::kNo, report);
    for (const DataFile file : kSaveSet) DeleteFile(PathIn(dataDir, file));
}

void PackWorldFiles(PackingState& state, const std::string& dataDir, FileSetReport& report) {
    PackSet(state, dataDir, kWorldSet, FileSet::kWorld, PlainFiles::kAsTheyAre, std::nullopt,
            ReportNames::kYes, report);
}

}  // namespace vartomel

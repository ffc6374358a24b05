#include "packing/file_sets.hpp"

#include <span>
#include <vector>

#include "packing/file_replacement.hpp"
#include "packing/pack.hpp"
#include "packing/packing_texts.hpp"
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
    void Heading(std::string_view) override {}
    void FileName(std::string_view) override {}
};

// The replacement of a set's packed files and its table, all or nothing.
// Its commit marker is named after the set's table ("datasave.cfg.commit").
struct SetReplacement {
    SetReplacement(const std::string& dataDir, std::span<const DataFile> members, FileSet set)
        : replacement(dataDir, std::string(NameOf(RunTableOf(set))) + kCommitMarkerSuffix) {
        for (const DataFile file : members)
            packedFiles.push_back(replacement.Add(PackedName(file)));
        table = replacement.Add(std::string(NameOf(RunTableOf(set))));
    }

    FileReplacement replacement;
    std::vector<std::string> packedFiles;  // the temporaries, in the set's order
    std::string table;
};

// Finishes or clears away an interrupted replacement of the set, creates the
// new table, shows the heading (if any), packs every file of the set into
// temporaries, and puts the new packed files and the new table in place together.
void PackSet(PackingState& state, const std::string& dataDir, std::span<const DataFile> members,
             FileSet set, std::string_view heading, ReportNames reportNames,
             FileSetReport& report) {
    SetReplacement replacing(dataDir, members, set);
    replacing.replacement.Recover();

    RecordFile tableFile(replacing.table);
    tableFile.Create(kZeroRunRecordSize);
    tableFile.Close();
    if (!heading.empty()) report.Heading(heading);
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (reportNames == ReportNames::kYes) report.FileName(NameOf(members[i]));
        PackFile(state, PathIn(dataDir, members[i]), replacing.packedFiles[i], replacing.table);
    }
    replacing.replacement.Commit();
}

}  // namespace

void UnpackWorldFiles(PackingState& state, const std::string& dataDir, FileSetReport& report) {
    report.Heading(texts::kUnpackingHeading);
    state.WorldRunIndex = -1;
    UnpackSet(state, dataDir, kWorldSet, FileSet::kWorld, report);
}

void UnpackStartFiles(PackingState& state, const std::string& dataDir, FileSetReport& report) {
    UnpackWorldFiles(state, dataDir, report);
    if (!FileExists(dataDir + PackedName(kSaveSet[0]))) return;
    state.SaveRunIndex = -1;
    UnpackSet(state, dataDir, kSaveSet, FileSet::kSave, report);
}

void RecoverSaveFiles(const std::string& dataDir) {
    SetReplacement(dataDir, kSaveSet, FileSet::kSave).replacement.Recover();
    for (const DataFile file : kSaveSet)
        if (FileExists(PathIn(dataDir, file))) DeleteFile(PathIn(dataDir, file));
}

void PackSaveSet(PackingState& state, const std::string& dataDir) {
    SilentReport silent;
    PackSet(state, dataDir, kSaveSet, FileSet::kSave, {}, ReportNames::kNo, silent);
}

void PackSaveFiles(PackingState& state, const std::string& dataDir, FileSetReport& report) {
    if (!FileExists(PathIn(dataDir, kSaveSet[0]))) return;
    PackSet(state, dataDir, kSaveSet, FileSet::kSave, texts::kPackingSaveHeading, ReportNames::kNo,
            report);
    for (const DataFile file : kSaveSet) DeleteFile(PathIn(dataDir, file));
}

void PackWorldFiles(PackingState& state, const std::string& dataDir, FileSetReport& report) {
    PackSet(state, dataDir, kWorldSet, FileSet::kWorld, {}, ReportNames::kYes, report);
}

}  // namespace vartomel

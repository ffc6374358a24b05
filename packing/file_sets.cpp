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
    const std::string table = PathIn(dataDir, RunTableOf(set));
    for (const DataFile file : members) {
        report.FileName(NameOf(file));
        UnpackFile(state, dataDir + PackedName(file), PathIn(dataDir, file), table, set);
    }
}

enum class ReportNames { kNo, kYes };

// Creates the new table, shows the heading (if any), packs every file of the
// set into temporaries, and puts the new packed files and then the new table
// in place together.
void PackSet(PackingState& state, const std::string& dataDir, std::span<const DataFile> members,
             FileSet set, std::string_view heading, ReportNames reportNames,
             FileSetReport& report) {
    FileReplacement replacement(dataDir);
    std::vector<std::string> packedFiles;
    for (const DataFile file : members) packedFiles.push_back(replacement.Add(PackedName(file)));
    const std::string table = replacement.Add(std::string(NameOf(RunTableOf(set))));

    RecordFile tableFile(table);
    tableFile.Create(kZeroRunRecordSize);
    tableFile.Close();
    if (!heading.empty()) report.Heading(heading);
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (reportNames == ReportNames::kYes) report.FileName(NameOf(members[i]));
        PackFile(state, PathIn(dataDir, members[i]), packedFiles[i], table);
    }
    replacement.Commit();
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

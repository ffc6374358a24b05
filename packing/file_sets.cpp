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

std::string PlainName(std::string_view name) {
    return std::string(name) + std::string(kPlainExtension);
}
std::string PackedName(std::string_view name) {
    return std::string(name) + std::string(kPackedExtension);
}

void UnpackSet(PackingState& state, const std::string& dataDir,
               std::span<const std::string_view> names, std::string_view tableName, FileSet set,
               FileSetReport& report) {
    const std::string table = dataDir + std::string(tableName);
    for (const std::string_view name : names) {
        const std::string plain = PlainName(name);
        report.FileName(plain);
        UnpackFile(state, dataDir + PackedName(name), dataDir + plain, table, set);
    }
}

enum class ReportNames { kNo, kYes };

// Creates the new table, shows the heading (if any), packs every file of the
// set into temporaries, and puts the new packed files and then the new table
// in place together.
void PackSet(PackingState& state, const std::string& dataDir,
             std::span<const std::string_view> names, std::string_view tableName,
             std::string_view heading, ReportNames reportNames, FileSetReport& report) {
    FileReplacement replacement(dataDir);
    std::vector<std::string> packedFiles;
    for (const std::string_view name : names)
        packedFiles.push_back(replacement.Add(PackedName(name)));
    const std::string table = replacement.Add(std::string(tableName));

    RecordFile tableFile(table);
    tableFile.Create(kZeroRunRecordSize);
    tableFile.Close();
    if (!heading.empty()) report.Heading(heading);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string plain = PlainName(names[i]);
        if (reportNames == ReportNames::kYes) report.FileName(plain);
        PackFile(state, dataDir + plain, packedFiles[i], table);
    }
    replacement.Commit();
}

}  // namespace

void UnpackWorldFiles(PackingState& state, const std::string& dataDir, FileSetReport& report) {
    report.Heading(texts::kUnpackingHeading);
    state.WorldRunIndex = -1;
    UnpackSet(state, dataDir, kWorldFileNames, kWorldTableName, FileSet::kWorld, report);
}

void UnpackStartFiles(PackingState& state, const std::string& dataDir, FileSetReport& report) {
    UnpackWorldFiles(state, dataDir, report);
    if (!FileExists(dataDir + PackedName(kSaveFileNames[0]))) return;
    state.SaveRunIndex = -1;
    UnpackSet(state, dataDir, kSaveFileNames, kSaveTableName, FileSet::kSave, report);
}

void PackSaveFiles(PackingState& state, const std::string& dataDir, FileSetReport& report) {
    if (!FileExists(dataDir + PlainName(kSaveFileNames[0]))) return;
    PackSet(state, dataDir, kSaveFileNames, kSaveTableName, texts::kPackingSaveHeading,
            ReportNames::kNo, report);
    for (const std::string_view name : kSaveFileNames) DeleteFile(dataDir + PlainName(name));
}

void PackWorldFiles(PackingState& state, const std::string& dataDir, FileSetReport& report) {
    PackSet(state, dataDir, kWorldFileNames, kWorldTableName, {}, ReportNames::kYes, report);
}

}  // namespace vartomel

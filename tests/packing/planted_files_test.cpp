// A symlink, a FIFO or a directory at the name of a file of the save set or
// of its replacement: packing, unpacking and recovery refuse it with runtime
// error 5 naming the file, or the start's unpacking sets a packed set that
// holds one aside whole, and nothing outside the folder is written.

#include "tests/support/planted_files.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "packing/data_file_table.hpp"
#include "packing/file_sets.hpp"
#include "platform/runtime_error.hpp"
#include "tests/support/runtime_errors.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel {
namespace {

class NoReport : public FileSetReport {
  public:
    void Heading(EngineText) override {}
    void FileName(std::string_view) override {}
};

std::string TableName() {
    return std::string(NameOf(DataFile::kSaveRunTable));
}

// The plain files of a set, a record of each.
template <typename Set>
void WritePlainFiles(const testing::TempDir& dir, const Set& set) {
    for (const DataFile file : set)
        dir.Write(std::string(NameOf(file)), std::vector<unsigned char>(RecordSizeOf(file), 7));
}

void WritePlainSaveFiles(const testing::TempDir& dir) {
    WritePlainFiles(dir, kSaveSet);
}

TEST(PlantedFiles, ThePackingsOfTheSaveSetRefuseAnythingButARegularFile) {
    struct Case {
        std::string name;
        std::function<void(const testing::TempDir&)> prepare;
        std::function<void(const testing::TempDir&)> run;
        enum class Outcome {
            kRefused,
            // A temporary that a packing finds before it writes its own is
            // left over from an earlier one and deleted (a link is deleted,
            // not followed): then the packing goes on.
            kMayBeCleared,
            // A packed set found at start is checked before any of it is
            // opened, and moved aside whole.
            kSetAside,
        } outcome = Outcome::kRefused;
    };
    using Outcome = Case::Outcome;
    PackingState state;
    NoReport report;
    const auto pack = [&](const testing::TempDir& dir) { PackSaveSet(state, dir.Dir()); };
    // A packed world, whose fingerprint a save records, and the plain save
    // files a save has just copied.
    const auto plainSave = [&](const testing::TempDir& dir) {
        WritePlainFiles(dir, kWorldSet);
        PackWorldFiles(state, dir.Dir(), report);
        WritePlainSaveFiles(dir);
    };
    // A world as it ships and a packed save beside it, no plain files.
    const auto packed = [&](const testing::TempDir& dir) {
        plainSave(dir);
        PackSaveSet(state, dir.Dir());
        for (const DataFileEntry& entry : kDataFiles)
            if (entry.set != FileSet::kUnpacked)
                std::filesystem::remove(dir.File(std::string(entry.name)));
    };
    const auto unpack = [&](const testing::TempDir& dir) {
        state = PackingState{};
        UnpackStartFiles(state, dir.Dir(), report);
    };
    const auto setAside = [&](const testing::TempDir& dir) {
        state = PackingState{};
        const StartSaveSet found = UnpackStartFiles(state, dir.Dir(), report);
        EXPECT_EQ(found.found, StartSaveSet::Found::kSetAside);
        EXPECT_TRUE(found.reason.find("symbolic link") != std::string::npos ||
                    found.reason.find("not a regular file") != std::string::npos ||
                    found.reason.find("is a directory") != std::string::npos)
            << found.reason;
        EXPECT_TRUE(std::filesystem::is_directory(dir.File(found.folder)));
    };
    std::vector<Case> cases;
    for (const DataFile file : kSaveSet) {
        // A save packs the plain files it copied and writes each packed one
        // under a temporary name first; the next start writes the plain
        // files from the packed ones.
        cases.push_back({std::string(NameOf(file)), plainSave, pack});
        cases.push_back({PackedName(file) + ".tmp", plainSave, pack, Outcome::kMayBeCleared});
        cases.push_back({PackedName(file), packed, setAside, Outcome::kSetAside});
        cases.push_back({std::string(NameOf(file)), packed, unpack});
    }
    cases.push_back({TableName() + ".tmp", plainSave, pack, Outcome::kMayBeCleared});
    cases.push_back({TableName() + kCommitMarkerSuffix, plainSave, pack, Outcome::kMayBeCleared});
    cases.push_back({TableName(), packed, setAside, Outcome::kSetAside});
    // A replacement cut short after its commit point: the recovery renames
    // the temporaries into place, and a link there is none of them.
    cases.push_back({PackedName(kSaveSet[0]) + ".tmp",
                     [](const testing::TempDir& dir) {
                         dir.Write(PackedName(kSaveSet[0]) + ".tmp", {1});
                         dir.Write(TableName() + kCommitMarkerSuffix, {});
                     },
                     [](const testing::TempDir& dir) { RecoverSaveFiles(dir.Dir()); }});

    for (const Case& c : cases) {
        for (const testing::Plant plant : testing::kEveryPlant) {
            SCOPED_TRACE(c.name + " is " + testing::NameOf(plant));
            testing::TempDir dir;
            c.prepare(dir);
            testing::PlantedFile planted(dir, c.name, plant);
            if (c.outcome == Outcome::kSetAside) {
                c.run(dir);
            } else if (c.outcome == Outcome::kMayBeCleared) {
                try {
                    c.run(dir);
                    EXPECT_TRUE(std::filesystem::is_regular_file(
                                    std::filesystem::symlink_status(dir.File(c.name))) ||
                                !std::filesystem::exists(
                                    std::filesystem::symlink_status(dir.File(c.name))));
                } catch (const RuntimeError& error) {
                    EXPECT_EQ(error.Number(), kAccessDenied) << error.what();
                    EXPECT_TRUE(error.File().ends_with("/" + c.name)) << error.what();
                }
            } else {
                testing::ExpectRuntimeError(kAccessDenied, c.name, [&] { c.run(dir); });
            }
            EXPECT_TRUE(planted.OutsideUnchanged());
        }
    }
}

}  // namespace
}  // namespace vartomel

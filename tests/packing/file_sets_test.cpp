#include "packing/file_sets.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "packing/engine_texts.hpp"
#include "packing/save_set_aside.hpp"
#include "platform/cp852.hpp"
#include "platform/runtime_error.hpp"
#include "tests/support/file_stems.hpp"
#include "tests/support/runtime_errors.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Files = std::map<std::string, Bytes>;

class RecordingReport : public FileSetReport {
  public:
    void Heading(EngineText heading) override {
        lines.push_back("heading " + Cp852ToUtf8(TodaysText(heading)));
    }
    void FileName(std::string_view name) override { lines.push_back(std::string(name)); }

    std::vector<std::string> lines;
};

// A small file per name, each different, with zero runs inside and at the edges.
Bytes SampleFile(std::string_view name, std::size_t size) {
    Bytes out(size, 0);
    // Four name bytes, then seven zeros, repeated: pred gives p r e d at 0 to 3, zeros at 4 to 10,
    // then d p r e at 11 to 14. name must not be empty, because of the remainder.
    for (std::size_t i = 0; i < size; ++i)
        if (i % 11 < 4) out[i] = static_cast<std::uint8_t>(name[i % name.size()]);
    if (!out.empty()) out.back() = 0;
    return out;
}

std::vector<std::string> Dta(std::span<const std::string_view> names) {
    std::vector<std::string> out;
    for (const std::string_view name : names) out.push_back(std::string(name) + ".dta");
    return out;
}

class FileSetTest : public ::testing::Test {
  protected:
    Files WriteSet(std::span<const std::string_view> names, std::size_t size) {
        Files files;
        for (const std::string_view name : names) {
            const std::string file = std::string(name) + ".dta";
            // Adding the name's length makes files with names of different length differ in size
            // too, so a mix-up shows in more than the bytes.
            files[file] = SampleFile(name, size + name.size());
            dir_.Write(file, files[file]);
        }
        return files;
    }
    // The world as it ships: packed files and data.cfg, no plain files.
    Files ShipWorld(std::size_t size = 300) {
        // Packs real plain files and then deletes them, so a world .dta file found later came from
        // unpacking. The returned plain contents are what tests compare with.
        Files world = WriteSet(testing::kWorldFileStems, size);
        PackWorldFiles(state_, dir_.Dir(), silent_);
        for (const auto& [file, bytes] : world) std::filesystem::remove(dir_.File(file));
        return world;
    }
    // Plain save files of the sizes the world's files give them, as a save
    // in that world has.
    Files WriteSaveFor(const Files& world, char fill) {
        Files files;
        for (const DataFile saved : kSaveSet) {
            // Two steps along copyOf lead from a save file to the world file whose size it takes;
            // at() throws if world lacks that file.
            const std::string base(NameOf(EntryOf(EntryOf(saved).copyOf).copyOf));
            const std::string name(NameOf(saved));
            // fill joins the pattern and alters the bytes without altering the size.
            files[name] = SampleFile(name + fill, world.at(base).size());
            dir_.Write(name, files[name]);
        }
        return files;
    }
    // Looks at the listed files alone. An extra file goes unnoticed, so tests that forbid strays
    // compare DirectoryListing as well.
    void ExpectFiles(const Files& files) {
        for (const auto& [file, bytes] : files) EXPECT_EQ(dir_.Read(file), bytes) << file;
    }
    std::vector<std::string> DirectoryListing() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testing::TempDir dir_;
    PackingState state_;
    RecordingReport silent_;
};

TEST_F(FileSetTest, StartWithoutSaveUnpacksTheWorldInOrder) {
    const Files world = ShipWorld();
    RecordingReport report;
    // A leftover position from earlier work; the world must still unpack from the beginning of its
    // table.
    state_.WorldRunIndex = 77;
    UnpackStartFiles(state_, dir_.Dir(), report);

    std::vector<std::string> expected = {"heading Dekompresuji soubory"};
    for (const std::string& name : Dta(testing::kWorldFileStems)) expected.push_back(name);
    EXPECT_EQ(report.lines, expected);
    ExpectFiles(world);
    EXPECT_FALSE(std::filesystem::exists(dir_.File("save.dta")));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("datasave.cfg")));
}

TEST_F(FileSetTest, SaveSetPackedAtExitComesBackAtTheNextStart) {
    const Files world = ShipWorld(70000);
    const Files save = WriteSaveFor(world, 'a');

    RecordingReport exitReport;
    PackSaveFiles(state_, dir_.Dir(), exitReport);
    EXPECT_EQ(exitReport.lines, std::vector<std::string>{"heading Kompresuji soubory save"});
    // No .dta name is expected: PackSaveFiles deletes the plain save files once they are packed,
    // unlike PackSaveSet.
    std::vector<std::string> expectedDir = {"data.cfg", "datasave.cfg", "datasave.wld"};
    for (const std::string_view name : testing::kWorldFileStems)
        expectedDir.push_back(std::string(name) + ".kpf");
    for (const std::string_view name : testing::kSaveFileStems)
        expectedDir.push_back(std::string(name) + ".kpf");
    std::sort(expectedDir.begin(), expectedDir.end());
    EXPECT_EQ(DirectoryListing(), expectedDir);

    RecordingReport startReport;
    // A fresh state stands for a new run of the program, so the unpacking has the files alone to
    // go by.
    state_ = PackingState{};
    state_.SaveRunIndex = 5;  // whatever happened before, the save set starts at record 0
    UnpackStartFiles(state_, dir_.Dir(), startReport);
    std::vector<std::string> expected = {"heading Dekompresuji soubory"};
    for (const std::string& name : Dta(testing::kWorldFileStems)) expected.push_back(name);
    for (const std::string& name : Dta(testing::kSaveFileStems)) expected.push_back(name);
    EXPECT_EQ(startReport.lines, expected);
    ExpectFiles(world);
    ExpectFiles(save);
}

TEST_F(FileSetTest, EachNameIsShownBeforeItsFileIsUnpacked) {
    ShipWorld();
    // The plain files of an earlier run are still there: a name appears while
    // its file is the old one, and the file before it is already new.
    std::vector<std::string> unpackedBefore;
    class OrderReport : public FileSetReport {
      public:
        OrderReport(const testing::TempDir& dir, std::vector<std::string>& out)
            : dir_(dir), out_(out) {}
        void Heading(EngineText) override {}
        void FileName(std::string_view name) override {
            for (const std::string_view world : testing::kWorldFileStems) {
                const std::string file = std::string(world) + ".dta";
                if (dir_.Read(file) != Bytes{'o', 'l', 'd'})
                    out_.push_back(std::string(name) + ">" + file);
            }
        }

      private:
        const testing::TempDir& dir_;
        std::vector<std::string>& out_;
    } report(dir_, unpackedBefore);
    for (const std::string_view name : testing::kWorldFileStems)
        dir_.Write(std::string(name) + ".dta", {'o', 'l', 'd'});
    UnpackWorldFiles(state_, dir_.Dir(), report);

    std::vector<std::string> expected;
    const std::vector<std::string> names = Dta(testing::kWorldFileStems);
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) expected.push_back(names[i] + ">" + names[j]);
    EXPECT_EQ(unpackedBefore, expected);
}

TEST_F(FileSetTest, NoSaveAtExitPacksNothing) {
    dir_.Write("datasave.cfg", {1, 2, 3});
    RecordingReport report;
    // Without plain save files the call ends with no heading shown and leaves alone a table it
    // would otherwise replace.
    PackSaveFiles(state_, dir_.Dir(), report);
    EXPECT_TRUE(report.lines.empty());
    EXPECT_EQ(DirectoryListing(), std::vector<std::string>{"datasave.cfg"});
    EXPECT_EQ(dir_.Read("datasave.cfg"), (Bytes{1, 2, 3}));
}

TEST_F(FileSetTest, AFailedPackingLeavesThePreviousSaveUntouched) {
    ShipWorld();
    WriteSet(testing::kSaveFileStems, 500);
    PackSaveFiles(state_, dir_.Dir(), silent_);
    Files previous;
    for (const std::string& name : DirectoryListing()) previous[name] = dir_.Read(name);

    for (const char* missing : {"hlems.dta", "saveg.dta"}) {
        SCOPED_TRACE(missing);
        // 900 instead of 500 makes the new contents differ from the packed set, so a file replaced
        // too early shows up against previous.
        const Files save = WriteSet(testing::kSaveFileStems, 900);
        std::filesystem::remove(dir_.File(missing));
        testing::ExpectRuntimeError(kFileNotFound, dir_.File(missing),
                                    [&] { PackSaveFiles(state_, dir_.Dir(), silent_); });
        ExpectFiles(previous);
        std::vector<std::string> expectedDir;
        for (const auto& [name, bytes] : previous) expectedDir.push_back(name);
        for (const auto& [name, bytes] : save)
            if (name != missing) expectedDir.push_back(name);
        std::sort(expectedDir.begin(), expectedDir.end());
        EXPECT_EQ(DirectoryListing(), expectedDir);  // no temporaries left, plain files kept
        // Clears the rest of this attempt, so the next round again starts from the directory that
        // previous describes.
        for (const auto& [name, bytes] : save) std::filesystem::remove(dir_.File(name));
    }
}

TEST_F(FileSetTest, ASaveDuringTheRunPacksTheSetAndKeepsThePlainFiles) {
    const Files world = ShipWorld(3000);
    const std::size_t worldFiles = DirectoryListing().size();
    const Files save = WriteSaveFor(world, 'b');
    PackSaveSet(state_, dir_.Dir());
    Files once;
    for (const std::string& name : DirectoryListing()) once[name] = dir_.Read(name);
    ExpectFiles(save);
    // The four plain files, the four packed ones, the table and the fingerprint.
    EXPECT_EQ(once.size(), worldFiles + 10);

    // Packing the same set again leaves the same files.
    PackSaveSet(state_, dir_.Dir());
    ExpectFiles(once);
    EXPECT_EQ(DirectoryListing().size(), once.size());

    // What the next start unpacks is that set.
    for (const auto& [file, bytes] : save) std::filesystem::remove(dir_.File(file));
    RecoverSaveFiles(dir_.Dir());
    state_ = PackingState{};
    UnpackStartFiles(state_, dir_.Dir(), silent_);
    ExpectFiles(save);
}

TEST_F(FileSetTest, StartRecoveryLeavesTheLastCompletedSaveAndNoStrayFile) {
    ShipWorld();
    WriteSet(testing::kSaveFileStems, 400);
    PackSaveSet(state_, dir_.Dir());
    // Holds the world's packed files as well as the save's, whereas next holds the save set alone.
    // Both rounds therefore end with the names in previous and differ in contents.
    Files previous;
    for (const std::string& name : DirectoryListing())
        if (!name.ends_with(".dta")) previous[name] = dir_.Read(name);
    // A later save: plain files copied, packed files written as temporaries,
    // then the run was killed; once without the commit marker, once with it.
    WriteSet(testing::kSaveFileStems, 800);
    PackSaveSet(state_, dir_.Dir());
    Files next;  // the packed save set alone
    for (const std::string& name : PackedSaveSetNames()) next[name] = dir_.Read(name);
    ASSERT_NE(next, previous);

    for (const bool marker : {false, true}) {
        SCOPED_TRACE(marker ? "with the marker" : "without the marker");
        // Puts back the older packed set, which the second PackSaveSet has replaced.
        for (const auto& [name, bytes] : previous) dir_.Write(name, bytes);
        for (const auto& [name, bytes] : next) dir_.Write(name + ".tmp", bytes);
        if (marker) dir_.Write("datasave.cfg.commit", {});
        // Plain save files are there in both rounds, and recovery must drop them whether or not
        // the marker lets the new set through.
        WriteSet(testing::kSaveFileStems, 800);

        RecoverSaveFiles(dir_.Dir());
        ExpectFiles(marker ? next : previous);
        // A std::map iterates in key order, which matches the sorted listing.
        std::vector<std::string> expected;
        for (const auto& [name, bytes] : previous) expected.push_back(name);
        EXPECT_EQ(DirectoryListing(), expected);  // no temporary, no marker, no plain save file
    }
}

TEST_F(FileSetTest, MissingWorldFilesAreFatal) {
    ShipWorld();
    struct Case {
        const char* removed;
        int number;
    };
    for (const Case c : {Case{"data.cfg", kFileNotFound}, Case{"pred.kpf", kFileNotFound}}) {
        SCOPED_TRACE(c.removed);
        // Kept and written back after the check, so the second case lacks only its own file.
        const Bytes kept = dir_.Read(c.removed);
        std::filesystem::remove(dir_.File(c.removed));
        testing::ExpectRuntimeError(c.number, dir_.File(c.removed),
                                    [&] { UnpackWorldFiles(state_, dir_.Dir(), silent_); });
        dir_.Write(c.removed, kept);
    }
}

}  // namespace
}  // namespace vartomel

/*
 * Checks that a group of files is replaced as a whole: afterwards the directory holds the old
 * group or the new one, with no temporary or marker beside it. The tests register the names with a
 * FileReplacement, fill the temporaries it names, and then commit, give up or recover. Crash
 * states are built by hand, so they rest on the names used here: the target plus .tmp, and kMarker
 * as the sign that the new group is complete.
 */
#include "packing/file_replacement.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime_error.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel {
namespace {

using Bytes = std::vector<unsigned char>;

// The order matters to the failing recovery, which is blocked at index 1 and must keep the
// temporaries from there on. It is not alphabetical, so a comparison with a listing needs a sorted
// copy.
const std::vector<std::string> kNames = {"one.kpf", "two.kpf", "table.cfg"};
const std::string kMarker = "table.cfg.commit";

Bytes Contents(const std::string& text) {
    return {text.begin(), text.end()};
}

class FileReplacementTest : public ::testing::Test {
  protected:
    void WriteOld() {
        for (const std::string& name : kNames) dir_.Write(name, Contents("old " + name));
    }
    // A replacement of the group, every name added; paths of the temporaries.
    std::vector<std::string> AddAll(FileReplacement& replacement) {
        std::vector<std::string> temporaries;
        for (const std::string& name : kNames) temporaries.push_back(replacement.Add(name));
        return temporaries;
    }
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The group holds only the old files, or only the new ones, and nothing else is left.
    ::testing::AssertionResult Holds(const std::string& which) const {
        std::vector<std::string> expected = kNames;
        std::sort(expected.begin(), expected.end());
        // Comparing the complete listing catches a leftover .tmp file or marker as well as a
        // missing target.
        if (Listing() != expected) {
            std::string listing;
            for (const std::string& name : Listing()) listing += name + " ";
            return ::testing::AssertionFailure() << "the directory holds " << listing;
        }
        for (const std::string& name : kNames) {
            if (dir_.Read(name) != Contents(which + " " + name))
                return ::testing::AssertionFailure() << name << " is not the " << which << " one";
        }
        return ::testing::AssertionSuccess();
    }

    testing::TempDir dir_;
};

TEST_F(FileReplacementTest, CommitPutsEveryNewFileInPlaceAndLeavesNothingElse) {
    WriteOld();
    FileReplacement replacement(dir_.Dir(), kMarker);
    const std::vector<std::string> temporaries = AddAll(replacement);
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        EXPECT_EQ(temporaries[i], dir_.File(kNames[i]) + ".tmp");
        dir_.Write(kNames[i] + ".tmp", Contents("new " + kNames[i]));
    }
    replacement.Commit();
    EXPECT_TRUE(Holds("new"));
}

TEST_F(FileReplacementTest, AReplacementGivenUpBeforeCommitLeavesTheOldFiles) {
    WriteOld();
    try {
        FileReplacement replacement(dir_.Dir(), kMarker);
        AddAll(replacement);
        // One temporary of three is written. The throw then destroys replacement without a Commit,
        // which has to clear that file and cope with two that were never created.
        dir_.Write(kNames[0] + ".tmp", Contents("new " + kNames[0]));
        throw std::runtime_error("the packing failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(Holds("old"));
}

// Every state a crash during a replacement can leave behind, and what the
// recovery makes of it: the whole old group or the whole new one.
TEST_F(FileReplacementTest, RecoveryFinishesACommittedReplacementAndClearsAnyOther) {
    // renamed never exceeds temporariesWritten, and halfWrittenTemporary is set only where
    // temporariesWritten is below the group's size, since it picks the next name.
    struct Case {
        const char* name;
        std::size_t temporariesWritten;  // new files complete under their temporary names
        bool halfWrittenTemporary;       // and the next one half written
        bool marker;
        std::size_t renamed;  // of the complete temporaries, already renamed into place
        const char* result;
    };
    const std::size_t all = kNames.size();
    const Case cases[] = {
        {"nothing started", 0, false, false, 0, "old"},
        {"first temporary half written", 0, true, false, 0, "old"},
        {"some temporaries written", 2, true, false, 0, "old"},
        {"every temporary written, no marker", all, false, false, 0, "old"},
        {"marker written, nothing renamed", all, false, true, 0, "new"},
        {"marker written, one renamed", all, false, true, 1, "new"},
        {"marker written, all but one renamed", all, false, true, all - 1, "new"},
        {"every file renamed, marker left", all, false, true, all, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& name : Listing()) std::filesystem::remove(dir_.File(name));
        WriteOld();
        // With 3 written and 1 renamed this leaves new contents in one.kpf, and two.kpf.tmp and
        // table.cfg.tmp beside their old targets.
        for (std::size_t i = 0; i < c.temporariesWritten; ++i) {
            const std::string target = i < c.renamed ? kNames[i] : kNames[i] + ".tmp";
            dir_.Write(target, Contents("new " + kNames[i]));
        }
        if (c.halfWrittenTemporary) dir_.Write(kNames[c.temporariesWritten] + ".tmp", {'n'});
        if (c.marker) dir_.Write(kMarker, {});

        // Recovering twice is the same as once: a crash during recovery is recovered too.
        for (int round = 1; round <= 2; ++round) {
            // A new object each round, as a new run would have. The second round finds no marker
            // and no temporaries, and must not take the finished group for something to undo.
            FileReplacement replacement(dir_.Dir(), kMarker);
            AddAll(replacement);
            replacement.Recover();
            EXPECT_TRUE(Holds(c.result)) << "round " << round;
        }
    }
}

TEST_F(FileReplacementTest, ARecoveryThatFailsKeepsWhatTheNextOneNeeds) {
    WriteOld();
    for (const std::string& name : kNames) dir_.Write(name + ".tmp", Contents("new " + name));
    dir_.Write(kMarker, {});
    // The second file cannot be replaced: a directory with something in it stands there.
    std::filesystem::remove(dir_.File(kNames[1]));
    std::filesystem::create_directory(dir_.File(kNames[1]));
    // A rename can't replace a directory that has entries, so this file makes the recovery fail at
    // two.kpf.
    dir_.Write(kNames[1] + "/inside", {'x'});
    {
        // The inner scope ends the object's life before the checks below, so they cover its
        // destructor too: after a failed Recover it must not clear the temporaries as it does for
        // a replacement given up.
        FileReplacement replacement(dir_.Dir(), kMarker);
        AddAll(replacement);
        EXPECT_THROW(replacement.Recover(), RuntimeError);
    }
    EXPECT_TRUE(std::filesystem::exists(dir_.File(kMarker)));
    for (std::size_t i = 1; i < kNames.size(); ++i)
        EXPECT_TRUE(std::filesystem::exists(dir_.File(kNames[i] + ".tmp"))) << kNames[i];

    // With the obstacle gone two.kpf doesn't exist at all; its new contents are in the temporary
    // alone, so losing that would have lost the file.
    std::filesystem::remove_all(dir_.File(kNames[1]));
    FileReplacement replacement(dir_.Dir(), kMarker);
    AddAll(replacement);
    replacement.Recover();
    EXPECT_TRUE(Holds("new"));
}

}  // namespace
}  // namespace vartomel

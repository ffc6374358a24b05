// A save that cannot be written (a full disk) loses nothing: each call of a
// save, and each call of the packing at exit, is made to fail with ENOSPC
// in turn through the fault-injection hook (platform/system_calls.hpp),
// and the previous save must stay on disk byte for byte, the game must go
// on as it was, a load must bring back the previous save, and a second
// save must succeed. The same on a real full disk, a small tmpfs, where
// the system lets a test mount one.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "compile/packed_world.hpp"
#include "game/main_loop.hpp"
#include "game/save_load.hpp"
#include "game/startup.hpp"
#include "packing/engine_texts.hpp"
#include "packing/file_sets.hpp"
#include "packing/save_set_aside.hpp"
#include "platform/console.hpp"
#include "platform/system_calls.hpp"
#include "session/new_game.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/recording_transcript.hpp"
#include "tests/support/world_game.hpp"
#include "world/locations.hpp"
#include "world/record_access.hpp"

namespace vartomel {
namespace {

#ifdef VARTOMEL_FAULT_INJECTION

using Bytes = std::vector<unsigned char>;
using Files = std::map<std::string, Bytes>;

WorldFiles TwoPlaces() {
    WorldFiles w;
    SetText(w.Location(1).description, kDescriptionSize, "Louka.");
    SetText(w.Location(2).description, kDescriptionSize, "Jeskyne.");
    w.Location(1).exits[0] = 2;
    w.Location(2).exits[1] = 1;
    w.Location(2).items[0] = 1;
    w.Item(1, "Lampa");
    w.AddCreature("Netopyr", 2, "Netopyr spi.");
    w.hero.location = 1;
    w.Intro("Vitej.");
    return w;
}

const std::string kNotSaved = std::string(TodaysText(EngineText::kPositionNotSaved)) +
                              std::string(TodaysText(EngineText::kReasonDiskFull));

// What a position is: the working files the game goes on from.
struct Position {
    Bytes locations, hero, creatures;
    friend bool operator==(const Position&, const Position&) = default;
};

Files Directory(const testing::TempDir& dir) {
    Files files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files[entry.path().filename().string()] = dir.Read(entry.path().filename().string());
    return files;
}

// A game in a packed world that has saved on the meadow and gone on into
// the cave, where the hero took the lamp and the bat flew off.
struct SavedGame {
    // beforeWriting gets the game's folder, empty, before anything is written there.
    explicit SavedGame(const std::function<void(const std::string&)>& beforeWriting = {})
        : w(TwoPlaces()) {
        if (beforeWriting) beforeWriting(w.dir.Dir());
        w.Prepare();
        PackingState packing;
        struct Silent final : FileSetReport {
            void Heading(EngineText) override {}
            void FileName(std::string_view) override {}
        } silent;
        PackWorldFiles(packing, w.dir.Dir(), silent);
        game().display.transcript = &transcript;
        game().handlers = &handlers;
        w.h.console.Key('\r');
        StartNewGame(game(), NewGameFrom::kBaseFiles);
        Press(scan::kF2);
        previous = Now();
        GoOn();
    }
    Game& game() { return w.game(); }

    void Press(std::uint8_t scanCode) {
        transcript.entries.clear();
        w.h.console.Extended(scanCode);
        RunMainLoopTurn(game());
    }
    std::string LastPrompt() const {
        return transcript.entries.empty() ? std::string() : transcript.entries.back();
    }
    Position Now() {
        FlushLocationAndHero(game().world);
        return {w.dir.Read("hra.dta"), w.dir.Read("gerhra.dta"), w.dir.Read("hlemh.dta")};
    }
    // Into the cave, the lamp taken, the bat gone to the meadow.
    void GoOn() {
        World& world = game().world;
        FlushLocationAndHero(game().world);
        world.hero.location = 2;
        ReadRecordAt(world.files[DataFile::kWorkingLocations], 1, world.CurrentLocation,
                     "location");
        world.hero.carried[0] = world.CurrentLocation.items[0];
        world.CurrentLocation.items[0] = 0;
        CreatureRecord bat{};
        ReadRecordAt(world.files[DataFile::kWorkingCreatures], 0, bat, "creature");
        bat.location = 1;
        WriteRecordAt(world.files[DataFile::kWorkingCreatures], 0, bat, "creature");
        FlushLocationAndHero(game().world);
    }

    testing::WorldGame w;
    testing::RecordingTranscript transcript;
    GameHandlers handlers = DefaultGameHandlers();
    Position previous;
};

TEST(FailedSave, AFullDiskAtAnyCallOfTheSaveLosesNothingAndTheGameGoesOn) {
    std::uint64_t saveCalls = 0;
    {
        SavedGame counting;
        counting.handlers.savePosition = [&](Game& game) {
            fault_injection::ResetCount();
            SavePosition(game);
            saveCalls = fault_injection::CallCount();
        };
        counting.Press(scan::kF2);
        ASSERT_EQ(counting.LastPrompt(),
                  "prompt: " + std::string(TodaysText(EngineText::kPositionSaved)));
    }
    ASSERT_GT(saveCalls, 20u);

    int notSaved = 0, savedAnyway = 0, fatal = 0;
    std::uint64_t lastNotSaved = 0, firstFatal = 0;
    for (std::uint64_t call = 1; call <= saveCalls; ++call) {
        SCOPED_TRACE("call " + std::to_string(call) + " of " + std::to_string(saveCalls));
        SavedGame g;
        bool armed = false;  // the first save only
        g.handlers.savePosition = [&](Game& game) {
            if (!armed) fault_injection::Arm(call, fault_injection::Fault::kFail, ENOSPC);
            armed = true;
            SavePosition(game);
            fault_injection::Disarm();
        };
        const Files before = Directory(g.w.dir);
        const Position here = g.Now();
        try {
            g.Press(scan::kF2);
        } catch (const RuntimeError& error) {
            // Only once the new set counts as written: the start's recovery
            // finishes it (the crash trials load it).
            fault_injection::Disarm();
            ++fatal;
            if (firstFatal == 0) firstFatal = call;
            RecoverSaveFiles(g.w.dir.Dir());
            EXPECT_NE(g.w.dir.Read("save.kpf"), before.at("save.kpf")) << error.what();
            continue;
        }
        if (g.LastPrompt() == "prompt: " + std::string(TodaysText(EngineText::kPositionSaved))) {
            ++savedAnyway;  // a call whose failure does no harm
        } else {
            ++notSaved;
            lastNotSaved = call;
            EXPECT_EQ(g.LastPrompt(), "prompt: " + kNotSaved);
            EXPECT_EQ(g.w.Text(19, 2, kNotSaved.size()), kNotSaved);
            // Everything on disk as it was, nothing left of the attempt, and
            // the game as it was.
            EXPECT_EQ(Directory(g.w.dir), before);
            EXPECT_EQ(g.Now(), here);
            // A load brings back the previous save.
            g.Press(scan::kF3);
            EXPECT_EQ(g.Now(), g.previous);
            g.GoOn();
        }
        // SAVE again: it succeeds, and a load brings back that position.
        g.Press(scan::kF2);
        EXPECT_EQ(g.LastPrompt(), "prompt: " + std::string(TodaysText(EngineText::kPositionSaved)));
        g.Press(scan::kF3);
        EXPECT_EQ(g.Now(), here);
        if (::testing::Test::HasFailure()) break;
    }
    // The save failed gracefully at every call before its commit point,
    // and only after it did a failure end the run.
    EXPECT_GT(notSaved, static_cast<int>(saveCalls) / 2);
    EXPECT_TRUE(firstFatal == 0 || firstFatal > lastNotSaved);
    std::cout << "[ failures ] " << saveCalls << " calls of a save: " << notSaved
              << " failed and kept the previous save, " << savedAnyway << " did no harm, " << fatal
              << " came after the commit point\n";
}

TEST(FailedSave, AFullDiskWhilePackingAtExitKeepsTheSaveAndEndsNormally) {
    // The calls of a shutdown after a save, counted from the end of the save.
    std::uint64_t exitCalls = 0;
    auto run = [&](std::uint64_t failAt, Files& afterSave, std::string& err, int& code) {
        testing::WorldGame w(TwoPlaces());
        WritePackedWorld(w.files, w.dir.Dir(), "LOGO");
        GameHandlers handlers = DefaultGameHandlers();
        handlers.savePosition = [&](Game& game) {
            SavePosition(game);
            afterSave.clear();
            for (const std::string& name : PackedSaveSetNames()) afterSave[name] = w.dir.Read(name);
            if (failAt == 0) {
                fault_injection::ResetCount();
            } else {
                fault_injection::Arm(failAt, fault_injection::Fault::kFail, ENOSPC);
            }
        };
        w.game().handlers = &handlers;
        w.h.console.Key(' ').Key('\r').Extended(scan::kF2).Type("end\r");
        ::testing::internal::CaptureStderr();
        try {
            code = RunGame(*w.h.game);
        } catch (const RuntimeError&) {
            code = -1;
        }
        fault_injection::Disarm();
        if (failAt == 0) exitCalls = fault_injection::CallCount();
        err = ::testing::internal::GetCapturedStderr();
        // What the packed save set is now.
        Files now;
        for (const std::string& name : PackedSaveSetNames())
            if (std::filesystem::exists(w.dir.File(name))) now[name] = w.dir.Read(name);
        const bool closingLines = w.h.console.Finished();
        return std::pair{now, closingLines};
    };
    Files afterSave;
    std::string err;
    int code = 0;
    run(0, afterSave, err, code);
    ASSERT_EQ(code, 0);
    ASSERT_GT(exitCalls, 20u);

    int reported = 0;
    for (std::uint64_t call = 1; call <= exitCalls; ++call) {
        SCOPED_TRACE("call " + std::to_string(call) + " of " + std::to_string(exitCalls));
        const auto [packed, finished] = run(call, afterSave, err, code);
        if (err.find("could not be packed") == std::string::npos) continue;
        // The packing failed: the set saved last is on disk as it was, and
        // the run ended as always, the message after the closing lines.
        ++reported;
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(finished);
        EXPECT_EQ(packed, afterSave);
        EXPECT_NE(err.find(std::strerror(ENOSPC)), std::string::npos) << err;
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(reported, 10);
}

// Fills the file system that holds dir: a file grows until it cannot.
void FillTheDisk(const std::string& dir) {
    const int fd = ::open((dir + "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char> block(4096, 'x');
    for (std::size_t size = block.size(); size > 0; size /= 2)
        while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    ::close(fd);
}

// Mounts a small tmpfs of its own on dir, in a mount namespace of this
// process (a user namespace first when not root); false where the system
// does not allow it.
bool MountSmallDisk(const std::string& dir) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        auto put = [](const char* file, const std::string& text) {
            std::ofstream out(file);
            out << text;
            return static_cast<bool>(out.flush());
        };
        if (!put("/proc/self/setgroups", "deny") ||
            !put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return false;
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=1m") == 0;
}

TEST(FailedSave, OnAFullTmpfsASaveFailsTheGameGoesOnAndASaveAfterRoomIsMadeSucceeds) {
    // In a child, whose mount namespace goes with it; its exit code is the
    // verdict: 0 passed, 1 failed (what failed on stderr), 77 not possible here.
    std::string notForked;
    const pid_t child = testing::ForkAlone(notForked);
    ASSERT_GE(child, 0) << notForked;
    if (child == 0) {
        bool mounted = false;
        int failures = 0;
        auto check = [&](bool ok, const char* what) {
            if (!ok) {
                std::cerr << "full tmpfs: " << what << "\n";
                ++failures;
            }
        };
        {
            SavedGame g([&](const std::string& dir) { mounted = MountSmallDisk(dir); });
            if (!mounted) ::_exit(77);
            FillTheDisk(g.w.dir.Dir());
            const Files before = Directory(g.w.dir);
            const Position here = g.Now();
            g.Press(scan::kF2);
            check(g.LastPrompt() == "prompt: " + kNotSaved, "the save did not fail as it should");
            check(Directory(g.w.dir) == before, "the directory changed");
            check(g.Now() == here, "the game changed");
            g.Press(scan::kF3);
            check(g.Now() == g.previous, "a load did not bring back the previous save");
            g.GoOn();
            std::filesystem::remove(g.w.dir.File("filler"));
            g.Press(scan::kF2);
            check(
                g.LastPrompt() == "prompt: " + std::string(TodaysText(EngineText::kPositionSaved)),
                "the save after room was made failed");
            g.Press(scan::kF3);
            check(g.Now() == here, "a load did not bring back the new save");
        }
        ::_exit(failures == 0 ? 0 : 1);
    }
    const testing::ChildEnd end = testing::WaitForChild(child, "the saves on a full tmpfs");
    ASSERT_EQ(end.failure, "");
    const int status = end.status;
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no tmpfs of its own can be mounted here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

#else

TEST(FailedSave, AFullDiskAtAnyCallOfTheSaveLosesNothingAndTheGameGoesOn) {
    GTEST_SKIP() << "built without VARTOMEL_FAULT_INJECTION";
}

#endif

}  // namespace
}  // namespace vartomel

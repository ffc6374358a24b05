// A folder on a file system that takes no locks: the game plays all the
// same, says in the CPU panel that a second game is not kept out, and says
// it once more on stderr at its end; the save is kept as in any folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "compile/packed_world.hpp"
#include "game/game_texts.hpp"
#include "game/startup.hpp"
#include "packing/engine_texts.hpp"
#include "platform/file_lock.hpp"
#include "platform/system_calls.hpp"
#include "screen/keyboard.hpp"
#include "tests/support/recording_transcript.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/world_game.hpp"

namespace vartomel {
namespace {

#ifdef VARTOMEL_FAULT_INJECTION

// A run takes its lock before it makes any other call: the flock is the
// last call of a Take, counted from the run's start.
std::uint64_t FlockOfARun() {
    testing::TempDir dir;
    FileLock lock;
    fault_injection::ResetCount();
    lock.Take(dir.File("vartomel.lock"));
    return fault_injection::CallCount();
}

struct Played {
    std::vector<std::string> said;
    std::string err;
};

// Plays the game in dir, with flock failing with `error` (0: as it is),
// past the logo and the intro, the keys given, to END.
Played Play(const testing::TempDir& dir, int error, const std::string& keys, bool save = false) {
    testing::GameHarness h(TimeOfDay{10, 50, 0, 0}, dir.Dir());
    testing::RecordingTranscript transcript;
    h.game->display.transcript = &transcript;
    h.console.Key(' ').Key('\r').Type(keys);
    if (save) h.console.Extended(scan::kF2);
    h.console.Type("end\r");
    const std::uint64_t flock = FlockOfARun();
    ::testing::internal::CaptureStderr();
    if (error != 0) fault_injection::Arm(flock, fault_injection::Fault::kFail, error);
    const int code = RunGame(*h.game);
    fault_injection::Disarm();
    Played run{transcript.entries, ::testing::internal::GetCapturedStderr()};
    EXPECT_EQ(code, 0);
    return run;
}

const std::string kWarning = "prompt: " + texts::kSecondGameNotKeptOut.str();

TEST(UnlockedFolder, TheGamePlaysAndSaysThatASecondGameIsNotKeptOut) {
    for (const int error : {ENOLCK, ENOSYS, EOPNOTSUPP}) {
        SCOPED_TRACE(error);
        testing::TempDir dir;
        WritePackedWorld(testing::SmallWorld(), dir.Dir(), "LOGO");
        const Played run = Play(dir, error, "", /*save=*/true);
        ASSERT_EQ(std::count(run.said.begin(), run.said.end(), kWarning), 1) << run.err;
        // Told as the game starts, before the first command.
        EXPECT_LT(std::find(run.said.begin(), run.said.end(), kWarning),
                  std::find(run.said.begin(), run.said.end(),
                            "prompt: " + std::string(TodaysText(EngineText::kPositionSaved))));
        EXPECT_NE(run.err.find("cannot lock vartomel.lock, so this game did not keep a second "
                               "one out of the folder"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find(dir.Dir()), std::string::npos) << run.err;
        EXPECT_TRUE(std::filesystem::exists(dir.File("save.kpf")));
        // Where locks work, nothing of it is said.
        const Played locked = Play(dir, 0, "load\r");
        EXPECT_EQ(std::count(locked.said.begin(), locked.said.end(), kWarning), 0);
        EXPECT_EQ(locked.err, "");
        EXPECT_EQ(std::count(locked.said.begin(), locked.said.end(),
                             "prompt: " + std::string(TodaysText(EngineText::kNoPosition))),
                  0);
    }
}

TEST(UnlockedFolder, ASavedPositionSetAsideIsToldAfterTheWarning) {
    testing::TempDir dir;
    WritePackedWorld(testing::SmallWorld(), dir.Dir(), "LOGO");
    dir.Write("save.kpf", {'x'});
    // A key answers the warning, and the next prompt names the folder.
    const Played run = Play(dir, ENOLCK, " ");
    const auto warning = std::find(run.said.begin(), run.said.end(), kWarning);
    ASSERT_NE(warning, run.said.end());
    ASSERT_NE(warning + 1, run.said.end());
    EXPECT_TRUE(
        warning[1].starts_with("prompt: " + std::string(TodaysText(EngineText::kSaveSetAside))))
        << warning[1];
}

#endif

}  // namespace
}  // namespace vartomel

// A save killed at every file system call it makes, as a crash or a SIGKILL
// would end it: each time a new start loads either the position saved before
// or the new one, complete, never a mix of the two, and never fails.
//
// The kill comes from the fault-injection hook of the file layer
// (platform/system_calls.hpp), which only the test presets build.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "compile/packed_world.hpp"
#include "game/default_handlers.hpp"
#include "game/save_load.hpp"
#include "game/startup.hpp"
#include "packing/file_sets.hpp"
#include "platform/console.hpp"
#include "platform/system_calls.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/temp_dir.hpp"
#include "world/locations.hpp"
#include "world/record_access.hpp"

namespace vartomel {
namespace {

#ifdef VARTOMEL_FAULT_INJECTION

using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

constexpr int kLocations = 30;

// Big enough that the copies and the packing take many calls each.
WorldFiles LargerWorld() {
    WorldFiles w;
    for (int n = 1; n <= kLocations; ++n) {
        LocationRecord& location = w.Location(n);
        SetText(location.description, kDescriptionSize,
                "Misto " + std::to_string(n) + std::string(static_cast<std::size_t>(n * 40), '.'));
        location.exits[0] = static_cast<std::int16_t>(n % kLocations + 1);
        location.items[0] = static_cast<std::int16_t>(n);
    }
    for (int item = 1; item <= kLocations; ++item)
        w.Item(static_cast<ItemNumber>(item), "Vec " + std::to_string(item));
    for (int c = 0; c < 6; ++c) w.AddCreature("Tvor", c + 1, "Tvor se diva.");
    w.Intro("Vitej.");
    return w;
}

// A position of the game: where the hero is, what he carries beside his
// start, where the first creature is, and a change to his location's record.
struct Position {
    int location;
    int creatureLocation;
};
constexpr Position kPrevious{7, 12};
constexpr Position kNext{21, 3};

// Puts the running game into a position, as moves and takes would.
void Reach(Game& game, Position position) {
    World& world = game.world;
    FlushLocationAndHero(game.world);
    world.hero.location = static_cast<std::int16_t>(position.location);
    ReadRecordAt(world.files[DataFile::kWorkingLocations], position.location - 1,
                 world.CurrentLocation, "location");
    world.hero.carried[0] = world.CurrentLocation.items[0];
    world.CurrentLocation.items[0] = 0;
    CreatureRecord creature{};
    RecordFile& creatures = world.files[DataFile::kWorkingCreatures];
    ReadRecordAt(creatures, 0, creature, "creature");
    creature.location = static_cast<std::int16_t>(position.creatureLocation);
    WriteRecordAt(creatures, 0, creature, "creature");
}

// One run of the game in dir: past the logo and the intro, one extended key, END.
int RunOnce(const std::string& dir, const GameHandlers& handlers, std::uint8_t key) {
    testing::GameHarness h(TimeOfDay{10, 50, 0, 0}, dir);
    h.game->handlers = &handlers;
    h.console.Key(' ').Key('\r').Extended(key).Type("end\r");
    return RunGame(*h.game);
}

// Handlers that reach a position just before the save (F2 writes the
// location and hero back, then saves) and run the save through `save`.
GameHandlers SavingAt(Position position, std::function<void(Game&)> save) {
    GameHandlers handlers = DefaultGameHandlers();
    handlers.flushLocationAndHero = [position](Game& game) {
        Reach(game, position);
        FlushLocationAndHero(game.world);
    };
    handlers.savePosition = std::move(save);
    return handlers;
}

// What a load brings back: the working files the game continues from.
struct Loaded {
    Bytes locations, hero, creatures;
    int heroLocation = 0;
    friend bool operator==(const Loaded&, const Loaded&) = default;
};

// Starts the game in dir and loads with F3; what it loaded, or why it could not.
Loaded StartAndLoad(const std::string& dir, std::string& failure) {
    Loaded loaded;
    GameHandlers handlers = DefaultGameHandlers();
    handlers.loadPosition = [&](Game& game) {
        LoadPosition(game);
        auto read = [&](DataFile file) {
            std::ifstream in(game.world.files[file].Path(), std::ios::binary);
            return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        };
        loaded = {read(DataFile::kWorkingLocations), read(DataFile::kWorkingHero),
                  read(DataFile::kWorkingCreatures), game.world.hero.location.Get()};
    };
    try {
        if (RunOnce(dir, handlers, scan::kF3) != 0) failure = "exit code not 0";
    } catch (const std::exception& error) {
        failure = error.what();
    }
    return loaded;
}

void CopyDirectory(const fs::path& from, const fs::path& to) {
    for (const auto& entry : fs::directory_iterator(from))
        fs::copy_file(entry.path(), to / entry.path().filename());
}

std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct CrashTrials : ::testing::Test {
    CrashTrials() {
        WritePackedWorld(LargerWorld(), base.Dir(), "LOGO");
        // The previous position, saved and packed by a run that ended normally.
        const GameHandlers savePrevious = SavingAt(kPrevious, SavePosition);
        EXPECT_EQ(RunOnce(base.Dir(), savePrevious, scan::kF2), 0);
    }

    // A fresh copy of the directory as the trials start from.
    std::unique_ptr<testing::TempDir> Copy() {
        auto dir = std::make_unique<testing::TempDir>();
        CopyDirectory(base.Path(), dir->Path());
        return dir;
    }

    testing::TempDir base;
};

TEST_F(CrashTrials, AKilledSaveLeavesThePreviousPositionOrTheNewOneAndNoError) {
    // What each position loads as, and how many calls the save makes.
    std::string failure;
    Loaded previous, next;
    std::uint64_t saveCalls = 0, packingCalls = 0;
    {
        auto dir = Copy();
        previous = StartAndLoad(dir->Dir(), failure);
        ASSERT_EQ(failure, "");
        ASSERT_EQ(previous.heroLocation, kPrevious.location);
    }
    {
        auto dir = Copy();
        const GameHandlers counting = SavingAt(kNext, [&](Game& game) {
            fault_injection::ResetCount();
            SavePosition(game);
            saveCalls = fault_injection::CallCount();
            fault_injection::ResetCount();
            PackSaveSet(game.packing, game.DataDir);
            packingCalls = fault_injection::CallCount();
        });
        ASSERT_EQ(RunOnce(dir->Dir(), counting, scan::kF2), 0);
        next = StartAndLoad(dir->Dir(), failure);
        ASSERT_EQ(failure, "");
        ASSERT_EQ(next.heroLocation, kNext.location);
        ASSERT_NE(next, previous);
    }
    ASSERT_GT(saveCalls, packingCalls);

    const std::vector<std::string> expectedFiles = [&] {
        auto dir = Copy();
        return Listing(dir->Path());
    }();

    struct Trial {
        std::uint64_t call;
        fault_injection::Fault fault;
    };
    std::vector<Trial> trials;
    for (std::uint64_t call = 1; call <= saveCalls; ++call) {
        trials.push_back({call, fault_injection::Fault::kKill});
        trials.push_back({call, fault_injection::Fault::kKillMidWrite});
    }

    int killed = 0, killedWhilePacking = 0;
    std::uint64_t firstNew = 0;  // the first call at which a kill leaves the new position
    for (const Trial& trial : trials) {
        const bool midWrite = trial.fault == fault_injection::Fault::kKillMidWrite;
        SCOPED_TRACE("killed at call " + std::to_string(trial.call) + " of " +
                     std::to_string(saveCalls) + (midWrite ? ", halfway through a write" : ""));
        auto dir = Copy();
        // The save before this one may have left a thread behind (its
        // LateRelease closes files on one): the fork waits until it is gone.
        std::string notForked;
        const pid_t child = testing::ForkAlone(notForked);
        ASSERT_GE(child, 0) << notForked;
        if (child == 0) {
            const GameHandlers killing = SavingAt(kNext, [&](Game& game) {
                fault_injection::Arm(trial.call, trial.fault);
                SavePosition(game);
                fault_injection::Disarm();
            });
            int code = 0;
            try {
                code = RunOnce(dir->Dir(), killing, scan::kF2);
            } catch (...) {
                code = 99;
            }
            ::_exit(code == 0 ? 0 : 1);
        }
        const testing::ChildEnd end = testing::WaitForChild(child, "the save to be killed");
        ASSERT_EQ(end.failure, "");
        ASSERT_TRUE(end.Signalled(SIGKILL))
            << "the save ran to its end, or failed: status " << end.status;
        ++killed;
        if (trial.call > saveCalls - packingCalls) ++killedWhilePacking;

        const Loaded loaded = StartAndLoad(dir->Dir(), failure);
        ASSERT_EQ(failure, "");
        const bool isNext = loaded == next;
        EXPECT_TRUE(isNext || loaded == previous) << "a mix of two positions";
        if (isNext && firstNew == 0) firstNew = trial.call;
        // Once the new set is committed, every later kill leaves it too.
        if (firstNew != 0) {
            EXPECT_TRUE(isNext) << "the previous position came back after the new";
        }
        EXPECT_EQ(Listing(dir->Path()), expectedFiles);
        if (::testing::Test::HasFailure()) break;
    }
    // The kills came at every call of the save, most of them in the packing,
    // and the commit point lies inside it: before it the previous position
    // survives, from it on the new one.
    EXPECT_EQ(killed, static_cast<int>(trials.size()));
    EXPECT_GE(killedWhilePacking, 100);
    EXPECT_GT(firstNew, saveCalls - packingCalls);
    EXPECT_LE(firstNew, saveCalls);
    std::cout << "[ trials   ] " << killed << " kills over " << saveCalls << " calls of the save, "
              << killedWhilePacking << " of them while packing; "
              << "the new position from call " << firstNew << " on\n";
}

#else

TEST(CrashTrials, AKilledSaveLeavesThePreviousPositionOrTheNewOneAndNoError) {
    GTEST_SKIP() << "built without VARTOMEL_FAULT_INJECTION";
}

#endif

}  // namespace
}  // namespace vartomel

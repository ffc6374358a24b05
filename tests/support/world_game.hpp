#pragma once
// A game on the scripted console over a small world written as plain files
// into a temporary directory: tests describe the world in a few lines with
// WorldFiles, then start the game on it.

#include <unistd.h>

#include <string>

#include "authoring/world_files.hpp"
#include "game/game.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/temp_dir.hpp"
#include "world/data_files.hpp"

namespace vartomel::testing {

// A world of one location with an intro, good enough for most tests.
inline WorldFiles SmallWorld() {
    WorldFiles w;
    w.Location(1);
    SetText(w.Location(1).description, kDescriptionSize, "Jsi v lese.");
    w.Intro("Vitej.");
    w.Ending("Konec.");
    return w;
}

struct WorldGame {
    explicit WorldGame(WorldFiles w = SmallWorld()) : files(std::move(w)) {}

    // Writes the world, binds the data files and opens the text files, as start-up does.
    Game& Prepare() {
        files.WriteTo(dir.Dir());
        game().DataDir = dir.Dir();
        BindDataFiles(game().world.files, dir.Dir());
        OpenTextFiles(game().world.files);
        return game();
    }

    Game& game() { return *h.game; }
    World& world() { return h.game->world; }
    std::string Text(int column, int row, std::size_t count) { return h.Text(column, row, count); }

    TempDir dir;
    WorldFiles files;
    GameHarness h;
};

// Makes a directory the current one for as long as it lives.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::string& dir) {
        char buffer[4096];
        if (::getcwd(buffer, sizeof buffer) != nullptr) previous_ = buffer;
        if (::chdir(dir.c_str()) != 0) previous_.clear();
    }
    ~CurrentDirectory() {
        if (previous_.empty()) return;
        // Nothing sensible is left to do if the way back is gone.
        const int result = ::chdir(previous_.c_str());
        static_cast<void>(result);
    }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    std::string previous_;
};

}  // namespace vartomel::testing

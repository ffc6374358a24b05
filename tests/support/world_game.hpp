#pragma once
// A game on the scripted console over a small world written as plain files
// into a temporary directory: tests describe the world in a few lines with
// WorldFiles, then start the game on it.

#include <string>

#include "compile/world_files.hpp"
#include "session/game.hpp"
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
    explicit WorldGame(WorldFiles w = SmallWorld())
        : files(std::move(w)), h(TimeOfDay{10, 50, 0, 0}, dir.Dir()) {}

    // Writes the world, binds the data files and opens the text files, as start-up does.
    Game& Prepare() {
        files.WriteTo(dir.Dir());
        game().world.files.Bind(dir.Dir());
        game().world.files.OpenKeptTextFiles();
        return game();
    }

    Game& game() { return *h.game; }
    World& world() { return h.game->world; }
    std::string Text(int column, int row, std::size_t count) { return h.Text(column, row, count); }

    TempDir dir;
    WorldFiles files;
    GameHarness h;
};

}  // namespace vartomel::testing

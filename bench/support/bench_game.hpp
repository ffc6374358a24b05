#pragma once
// A game of the benchmarks: a world written into a scratch folder and
// started there on a console that answers every wait with Enter, with the
// headless player's fixed clock, so that a command runs as it does in play.

#include <memory>
#include <string>
#include <vector>

#include "compile/world_files.hpp"
#include "game/default_handlers.hpp"
#include "platform/clock.hpp"
#include "platform/console.hpp"
#include "session/game.hpp"
#include "session/new_game.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel::bench {

class SilentConsole final : public Console {
  public:
    void Present(const ScreenImage&) override {}
    KeyEvent WaitKey(int) override { return {KeyEvent::Kind::kKey, KeyPress{13, 0}}; }
    void Finish(const std::vector<std::string>&) override {}
};

struct BenchGame {
    explicit BenchGame(const WorldFiles& world) : clock(time) {
        world.WriteTo(dir.Dir());
        game = std::make_unique<Game>(console, clock, DefaultGameHandlers(), dir.Dir());
        game->world.files.Bind(dir.Dir());
        game->world.files.OpenKeptTextFiles();
        StartNewGame(*game, NewGameFrom::kBaseFiles);
    }
    ~BenchGame() { game->world.files.CloseOpenFiles(); }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    vartomel::testing::TempDir dir;
    SilentConsole console;
    FakeTimeSource time;
    GameClock clock;
    std::unique_ptr<Game> game;
};

}  // namespace vartomel::bench

#pragma once
// A Game on the scripted console with a fake clock, for tests that drive the
// game key by key and look at the screen model.

#include <memory>
#include <string>
#include <string_view>

#include "game/default_handlers.hpp"
#include "platform/clock.hpp"
#include "platform/scripted_console.hpp"
#include "session/game.hpp"

namespace vartomel::testing {

struct GameHarness {
    explicit GameHarness(TimeOfDay start = {10, 50, 0, 0}, std::string dataDir = {})
        : time(start),
          clock(time),
          console(time),
          game(std::make_unique<Game>(console, clock, DefaultGameHandlers(), std::move(dataDir))) {}

    TextScreen& Screen() { return game->display.screen; }
    // The characters of the screen model from (column, row) on.
    std::string Text(int column, int row, std::size_t count) {
        return Screen().Text(column, row, static_cast<int>(count));
    }

    FakeTimeSource time;
    GameClock clock;
    ScriptedConsole console;
    std::unique_ptr<Game> game;
};

}  // namespace vartomel::testing

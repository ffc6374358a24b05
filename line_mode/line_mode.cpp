/*
 * Runs the game on a LineConsole, which serves as both its console and its transcript observer.
 */
#include "line_mode/line_mode.hpp"

#include <memory>

#include "game/default_handlers.hpp"
#include "game/startup.hpp"
#include "line_mode/line_console.hpp"
#include "session/game.hpp"

namespace vartomel {

int RunLineMode(TimeSource& time, const std::string& dataDir, int input, int output) {
    LineConsole console(input, output);
    GameClock clock(time);
    auto game = std::make_unique<Game>(console, clock, DefaultGameHandlers(), dataDir);
    // Points at console, which is declared first and so outlives the game.
    game->display.transcript = &console;
    console.Follow(game->world);
    return RunGame(*game);
}

}  // namespace vartomel

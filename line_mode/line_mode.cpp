#include "line_mode/line_mode.hpp"

#include <cstring>
#include <memory>
#include <string>

#include "game/default_handlers.hpp"
#include "game/startup.hpp"
#include "line_mode/line_console.hpp"
#include "session/game.hpp"

namespace vartomel {

OutputNotWritten::OutputNotWritten(int error)
    : std::runtime_error(std::string("standard output could not be written (") +
                         std::strerror(error) + "); the game ended there as END ends it") {}

int RunLineMode(TimeSource& time, const std::string& dataDir, int input, int output) {
    LineConsole console(input, output);
    GameClock clock(time);
    auto game = std::make_unique<Game>(console, clock, DefaultGameHandlers(), dataDir);
    game->display.transcript = &console.Lines();
    console.Lines().Follow(game->world, game->display.texts);
    const int code = RunGame(*game);
    if (console.OutputError() != 0) throw OutputNotWritten(console.OutputError());
    return code;
}

}  // namespace vartomel

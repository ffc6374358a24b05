#include "game/startup.hpp"

#include <memory>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "game/game_texts.hpp"
#include "game/main_loop.hpp"
#include "platform/file_system.hpp"
#include "screen/keyboard.hpp"
#include "screen/toolkit.hpp"

namespace vartomel {

namespace {

void StartUp(Game& game) {
    TextScreen& screen = game.display.screen;
    screen.Clear();
    game.DataDir = CurrentDataDirectory();
    BindDataFiles(game.world.files, game.DataDir);
    screen.Clear();
    OpenTextFiles(game.world.files);
    game.handlers->startNewGame(game);
    game.WorldEnded = false;
}

std::vector<std::string> ClosingLines() {
    return {std::string(),
            texts::kCreditProgram.str(),
            texts::kCreditTexts.str(),
            texts::kDisclaimerStart.str(),
            texts::kDisclaimerEnd.str(),
            texts::kVersion.str(),
            texts::kDemo.str()};
}

void ShutDown(Game& game) {
    TextScreen& screen = game.display.screen;
    CloseOpenFiles(game.world.files);
    SetColours(screen, colour::kWhite, colour::kBlack);
    screen.Clear();
    const std::vector<std::string> lines = ClosingLines();
    for (const std::string& line : lines) screen.WriteLine(line);
    game.display.console.Finish(lines);
}

}  // namespace

int RunGame(Game& game) {
    try {
        StartUp(game);
        RunMainLoop(game);
    } catch (const QuitRequested&) {
        // Ctrl-C, a closed terminal or the end of a script: leave as END does.
    }
    ShutDown(game);
    return 0;
}

int RunGame(Console& console, TimeSource& time) {
    GameClock clock(time);
    auto game = std::make_unique<Game>(console, clock);
    return RunGame(*game);
}

}  // namespace vartomel

#include "game/new_game.hpp"

#include "platform/file_system.hpp"
#include "screen/main_screen.hpp"

namespace vartomel {

namespace {

// Restarts the game clock: it reads hh:mm:00 from now on, so its seconds
// count the seconds since the game began. Only the game's own clock moves.
void RestartGameClock(Game& game) {
    ClockState& clock = game.display.clockState;
    clock.ClockEnabled = true;
    clock.ClockPosition = 300;
    const TimeOfDay now = game.display.clock.Now();
    clock.ClockStart.hour = now.hour;
    clock.ClockStart.minute = now.minute;
    game.display.clock.Set(TimeOfDay{now.hour, now.minute, 0, 0});
}

}  // namespace

void StartNewGame(Game& game) {
    RestartGameClock(game);
    game.InventoryScroll = 1;
    game.VisibleScroll = 1;
    DrawMainScreen(game.display.screen);
}

void CopyFile(const std::string& source, const std::string& destination) {
    CopyFileBytes(source, destination);
}

// Not built yet: there are no working files to write to.
void FlushLocationAndHero(Game&) {}

}  // namespace vartomel

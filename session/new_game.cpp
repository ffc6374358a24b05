#include "session/new_game.hpp"

#include "session/story_screens.hpp"
#include "platform/file_system.hpp"
#include "screen/main_screen.hpp"
#include "world/record_access.hpp"
#include "world/world_panels.hpp"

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

std::string HeroLocationField(const World& world) {
    return "location " + std::to_string(world.hero.location.Get()) + ", the hero's location";
}

}  // namespace

void StartNewGame(Game& game, NewGameFrom from) {
    World& world = game.world;
    DataFiles& files = world.files;
    RestartGameClock(game);
    game.InventoryScroll = 1;
    game.VisibleScroll = 1;

    const bool loading = from == NewGameFrom::kLoadedPosition;
    if (!loading) {
        CopyFile(files.lokace.Path(), files.hra.Path());
        CopyFile(files.pred.Path(), files.predh.Path());
        CopyFile(files.hlemzy.Path(), files.hlemh.Path());
        CopyFile(files.geroj.Path(), files.gerhra.Path());
    }

    files.gerhra.Open(sizeof(HeroRecord));
    ReadRecordAt(files.gerhra, 0, world.hero, "the hero");
    files.hra.Open(sizeof(LocationRecord));
    files.predh.Open(sizeof(ItemTable));
    files.hlemh.Open(sizeof(CreatureRecord));

    world.CurrentLocation = LocationRecord{};
    ReadRecordAt(files.hra, world.hero.location.Get() - 1LL, world.CurrentLocation,
                 HeroLocationField(world));
    ReadRecordAt(files.predh, 0, world.items, "the item table");
    files.predh.Close();

    DrawMainScreen(game.display.screen);
    if (!loading) ShowIntro(game);
    DrawExitsPanel(world, game.display.screen);
    game.handlers->drawInventoryPanel(game, game.InventoryScroll);
    game.handlers->drawVisiblePanel(game, game.VisibleScroll);
    game.handlers->lookAround(game);
}

void CopyFile(const std::string& source, const std::string& destination) {
    CopyFileBytes(source, destination);
}

void FlushLocationAndHero(Game& game) {
    World& world = game.world;
    WriteRecordAt(world.files.hra, world.hero.location.Get() - 1LL, world.CurrentLocation,
                  HeroLocationField(world));
    WriteRecordAt(world.files.gerhra, 0, world.hero, "the hero");
}

}  // namespace vartomel

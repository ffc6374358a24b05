#include "session/new_game.hpp"

#include "platform/file_system.hpp"
#include "screen/main_screen.hpp"
#include "session/story_screens.hpp"
#include "view/world_panels.hpp"
#include "world/locations.hpp"
#include "world/record_access.hpp"

namespace vartomel {

namespace {

// Restarts the game clock: it reads hh:mm:00 from now on, so its seconds
// count the seconds since the game began. Only the game's own clock moves.
void RestartGameClock(Game& game) {
    ClockState& clock = game.display.clockState;
    clock.ClockEnabled = true;
    clock.ClockPosition = 300;
    // Read before the clock is set, so ClockStart and the clock agree: at 14:37:52 both get 14:37
    // and the seconds go back to 0.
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
    game.panels.InventoryScroll = 1;
    game.panels.VisibleScroll = 1;

    const bool loading = from == NewGameFrom::kLoadedPosition;
    if (!loading) {
        // Every working file starts as a copy of its base file. A new game
        // inside a command (a death) is part of what ZPĚT takes back.
        for (const DataFileEntry& entry : kDataFiles) {
            if (entry.role != FileRole::kWorking) continue;
            world.history.BeforeFileReplaced(files, entry.file, entry.copyOf);
            CopyFileBytes(files[entry.copyOf].Path(), files[entry.file].Path());
        }
    }

    RecordFile& heroFile = files[DataFile::kWorkingHero];
    RecordFile& itemFile = files[DataFile::kWorkingItems];
    files.Open(DataFile::kWorkingHero);
    ReadRecordAt(heroFile, 0, world.hero, "the hero");
    files.Open(DataFile::kWorkingLocations);
    files.Open(DataFile::kWorkingItems);
    files.Open(DataFile::kWorkingCreatures);

    world.CurrentLocation = LocationRecord{};
    ReadLocation(world, world.hero.location.Get(), world.CurrentLocation, HeroLocationField(world));
    ReadRecordAt(itemFile, 0, world.items, "the item table");
    itemFile.Close();

    DrawMainScreen(game.display.screen, game.display.texts);
    if (!loading) ShowIntro(game);
    DrawExitsPanel(world, game.display.screen);
    game.handlers->drawInventoryPanel(game, game.panels.InventoryScroll);
    game.handlers->drawVisiblePanel(game, game.panels.VisibleScroll);
    game.handlers->lookAround(game);
}

}  // namespace vartomel

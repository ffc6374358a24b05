#include "game/default_handlers.hpp"

#include "commands/drop.hpp"
#include "commands/examine.hpp"
#include "commands/location_verbs.hpp"
#include "commands/look.hpp"
#include "commands/movement.hpp"
#include "commands/object_names.hpp"
#include "commands/take.hpp"
#include "commands/take_back.hpp"
#include "commands/use.hpp"
#include "game/save_load.hpp"
#include "screen/help.hpp"
#include "session/game.hpp"
#include "session/new_game.hpp"
#include "view/world_panels.hpp"
#include "world/locations.hpp"

namespace vartomel {

const GameHandlers& DefaultGameHandlers() {
    static const GameHandlers handlers{
        .moveHero = MoveHero,
        .lookAround = LookAround,
        .resolveObject = ResolveObject,
        .takeItem = TakeItem,
        .examineObject = ExamineObject,
        .useItem = UseItem,
        .dropItem = DropItem,
        .tryLocationVerb = TryLocationVerb,
        .takeBack = TakeBack,
        .flushLocationAndHero = [](Game& game) { FlushLocationAndHero(game.world); },
        .savePosition = SavePosition,
        .loadPosition = LoadPosition,
        .startNewGame = StartNewGame,
        .showHelp =
            [](Game& game) { ShowHelp(game.display, game.world.files[DataFile::kHelp].Path()); },
        .drawVisiblePanel =
            [](Game& game, std::uint16_t position) {
                DrawVisiblePanel(game.world, game.display.screen, game.display.texts,
                                 static_cast<std::uint8_t>(position));
            },
        .drawInventoryPanel =
            [](Game& game, std::uint16_t position) {
                DrawInventoryPanel(game.world, game.display.screen, game.display.texts, position);
            },
    };
    return handlers;
}

}  // namespace vartomel

#pragma once
// The operations the dispatcher and the main loop call, gathered in one
// table. The table lives below both the commands and game control, so that
// every layer that holds a Game can reach them without a circle between the
// build targets. The game runs with the real ones (game/default_handlers.hpp);
// a test can run the loop with recording stand-ins to see which handler ran,
// in which order, with which flags set. Operations that call one another
// below the dispatcher do so directly, not through this table.

#include <cstdint>
#include <functional>

#include "world/item_table.hpp"

namespace vartomel {

struct Game;

// What a new game starts from: the world's base files, or the working files
// a load has just restored.
enum class NewGameFrom { kBaseFiles, kLoadedPosition };

struct GameHandlers {
    std::function<void(Game&, int)> moveHero;
    std::function<void(Game&)> lookAround;
    std::function<void(Game&)> resolveObject;
    std::function<void(Game&, ItemNumber)> takeItem;
    std::function<void(Game&, ItemNumber)> examineObject;
    std::function<void(Game&, ItemNumber)> useItem;
    std::function<void(Game&, ItemNumber)> dropItem;
    std::function<void(Game&)> tryLocationVerb;
    std::function<void(Game&)> takeBack;
    std::function<void(Game&)> flushLocationAndHero;
    std::function<void(Game&)> savePosition;
    std::function<void(Game&)> loadPosition;
    std::function<void(Game&, NewGameFrom)> startNewGame;
    std::function<void(Game&)> showHelp;
    std::function<void(Game&, std::uint16_t)> drawVisiblePanel;
    std::function<void(Game&, std::uint16_t)> drawInventoryPanel;
};

}  // namespace vartomel

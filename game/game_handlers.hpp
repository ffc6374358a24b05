#pragma once
// The operations the dispatcher and the main loop call, gathered in one
// table. The game runs with the real ones; a test can run the loop with
// recording stand-ins to see which handler ran, in which order, with which
// flags set.

#include <cstdint>
#include <functional>

namespace vartomel {

struct Game;

struct GameHandlers {
    std::function<void(Game&, int)> moveHero;
    std::function<void(Game&)> lookAround;
    std::function<void(Game&)> resolveObject;
    std::function<void(Game&, std::uint16_t)> takeItem;
    std::function<void(Game&, std::uint16_t)> examineObject;
    std::function<void(Game&, std::uint16_t)> useItem;
    std::function<void(Game&, std::uint16_t)> dropItem;
    std::function<void(Game&)> tryLocationVerb;
    std::function<void(Game&)> flushLocationAndHero;
    std::function<void(Game&)> savePosition;
    std::function<void(Game&)> loadPosition;
    std::function<void(Game&)> startNewGame;
    std::function<void(Game&)> showHelp;
    std::function<void(Game&, std::uint16_t)> drawVisiblePanel;
    std::function<void(Game&, std::uint16_t)> drawInventoryPanel;
};

// The real operations.
const GameHandlers& DefaultGameHandlers();

}  // namespace vartomel

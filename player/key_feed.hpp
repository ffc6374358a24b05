#pragma once
// How a key script answers the game's key waits, as the headless player
// plays it (player/headless_player.hpp): at a wait for any key (the cursor
// hidden) Enter, unless the script's next line is a line of keys, which then
// answers it; at any other wait (the prompt) the next line, whose keys then
// answer the waits one after another. `vartomel-world watch` replays the
// keys typed so far with the same answers.

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "platform/console.hpp"
#include "player/key_script.hpp"

namespace vartomel {

class KeyFeed {
  public:
    explicit KeyFeed(const std::vector<ScriptLine>& script)
        : lines_(script.begin(), script.end()) {}

    struct Answer {
        KeyPress key;
        // The line this key begins, for a transcript; null for a key of a
        // line begun before, or an Enter the script does not hold.
        const ScriptLine* begun = nullptr;
    };

    // The answer to a wait; nothing when the script has none left for it: at
    // a prompt when every line is typed, and at a wait for any key too
    // unless enterAtTheEnd (the headless player's Enter, where a replay
    // hands the wait over to the player).
    std::optional<Answer> Next(bool anyKey, bool enterAtTheEnd);

  private:
    std::deque<ScriptLine> lines_;
    std::optional<ScriptLine> current_;
    std::size_t nextKey_ = 0;
};

}  // namespace vartomel

#pragma once
// The keys a player typed into a game, written down as the lines of a key
// script that KeyFeed (player/key_feed.hpp) answers the same waits with, so
// that a new game of the same world, or of the world after a small change,
// is brought to the same point: `vartomel-world watch` replays them after
// each rebuild.
//
// The keys of each prompt (a wait with the cursor visible) up to its Enter
// make one line (a command: its characters, its editing keys and the Enter),
// a line left open when a wait for any key comes first (F1's help, F4's
// repeated command) ends there. An Enter at a wait for any key is what the
// feed answers there anyway and is not written; any other key there is a
// line of keys of its own, after the Enters that answered the waits for any
// key before it since the last line, so that it answers the same wait. A
// change that adds or drops a pause for any key is then followed: the
// commands go to the prompts.

#include <cstddef>
#include <vector>

#include "platform/console.hpp"
#include "player/key_script.hpp"

namespace vartomel {

class KeyRecording {
  public:
    // A key the player pressed at a wait (anyKey: with the cursor hidden).
    void Note(bool anyKey, KeyPress key);

    // The lines so far, an open line and the Enters since the last line at
    // their end, so that the feed stops where the player was.
    std::vector<ScriptLine> Script() const;

    // How many keys were noted.
    std::size_t Keys() const { return keys_; }

  private:
    void CloseLine();

    std::vector<ScriptLine> lines_;
    ScriptLine open_{0, {}, false, {}};
    std::size_t enters_ = 0;
    std::size_t keys_ = 0;
};

}  // namespace vartomel

#pragma once
// A game tried from a point of the world: it begins at a location of the
// author's choosing, the hero carrying the items named, as
// `vartomel-world play --from LOCATION --with ITEM,...` and a key script's
// first line "#! from: ... with: ..." ask.
//
// The new game is made as ever (the working files copied, the intro shown);
// then the hero's record is set through the game's own operations: the items
// named become the carried list, each taken out of the item list of every
// location that holds it (templates too, so that a rewrite does not bring a
// second one), and the location is read as a move reads it and looked
// around in. A move's other rules are not run: the start's dangers and
// barriers are not applied, and no take text or trigger runs for the items.
// Only the run's first new game begins there: a death or NEWGAME begins at
// the world's own start, as in any game.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "player/key_script.hpp"
#include "session/game.hpp"

namespace vartomel {

// The start by numbers: a location (0: the world's start) and the carried
// items (none: what the world's hero carries).
struct StartPoint {
    int location = 0;
    std::optional<std::vector<ItemNumber>> carried;
    bool Given() const { return location != 0 || carried.has_value(); }
};

// A start that names what the world does not have; the message says what.
class StartPointError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The ids of a source's locations and items by number - 1, as the compiler
// numbered them; empty for a built world, which is named by numbers.
struct WorldIds {
    std::vector<std::string> locations, items;
};

// The ids of the source in the folder, numbered as build numbers them.
WorldIds SourceIds(const std::string& folder);

// The numbers a start names: ids of the world (when it has them) or
// numbers. Throws StartPointError for an unknown id or a number out of
// range, naming it, and for an id given for a world without ids.
StartPoint ResolveStart(const ScriptStart& names, const WorldIds& ids);

// Sets the start after the new game, as above. Throws StartPointError for a
// location number the world's files do not hold.
void PlaceHero(Game& game, const StartPoint& start);

// The handlers of a game that begins at the start: its first new game from
// the base files is made with the default handlers, without their look
// around the world's own start, and then the hero is placed. The table
// refers to itself and lives as long as the game.
class StartingHandlers {
  public:
    explicit StartingHandlers(StartPoint start);
    StartingHandlers(const StartingHandlers&) = delete;
    StartingHandlers& operator=(const StartingHandlers&) = delete;
    const GameHandlers& Table() const { return table_; }

  private:
    StartPoint start_;
    GameHandlers table_;
    GameHandlers quiet_;
    bool placed_ = false;
};

}  // namespace vartomel

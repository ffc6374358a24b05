#pragma once
// What the last commands changed in the world, so that ZPĚT can take them
// back one by one: for each command that changed anything, the bytes it
// overwrote (ChangedBytes) of each record it changed, never a copy of the
// world. The records are the hero, the current location and the item table
// held in memory, and every record of a working file the command wrote
// (a location left or rebuilt, the hero written back, a creature moved);
// a working file replaced whole (the new game after a death) adds each of
// its records that the copy changed.
//
// While a command runs, the record writers of world/ tell the history
// before they write (BeforeRecordWritten), and a new game before it copies
// a working file (BeforeFileReplaced); the dispatcher begins and ends each
// command. Outside a command nothing is noted.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "world/changed_bytes.hpp"
#include "world/data_files.hpp"
#include "world/hero_record.hpp"
#include "world/item_table.hpp"
#include "world/location_record.hpp"

namespace vartomel {

struct World;

class TakeBackHistory {
  public:
    // How many commands can be taken back, the last first.
    static constexpr std::size_t kDepth = 50;

    TakeBackHistory();
    ~TakeBackHistory();
    TakeBackHistory(const TakeBackHistory&) = delete;
    TakeBackHistory& operator=(const TakeBackHistory&) = delete;

    // Whether commands are noted at all (on by default): a game that never
    // takes a command back, the solver's, turns it off and pays nothing.
    void Keep(bool keep);
    bool Kept() const { return kept_; }
    // Whether a command is being noted now.
    bool Noting() const { return noting_; }

    // Starts noting what the command about to run changes; line is what
    // the CPU panel calls it once it is taken back.
    void BeginCommand(const World& world, std::string line);
    // Before record of the working file is written, while a command runs.
    // A record outside the file is left to the write, which refuses it.
    void BeforeRecordWritten(DataFiles& files, DataFile file, std::int64_t record);
    // Before the working file is replaced by a copy of source.
    void BeforeFileReplaced(DataFiles& files, DataFile working, DataFile source);
    // Ends the command: it is kept when it changed anything or replaced a
    // file (a death, whose new game may look like the old one), and past
    // kDepth commands the oldest is forgotten.
    void EndCommand(World& world);
    // Forgets every command, and the one being noted.
    void Clear();

    // Puts the world back as it was before the last command kept (its
    // records in memory and in the working files), forgets that command and
    // returns its line; nothing when no command is kept. A command being
    // noted is forgotten first: taking back is no change of its own.
    std::optional<std::string> TakeBackLast(World& world);

    // How many commands can be taken back now.
    std::size_t Depth() const { return commands_.size(); }
    // The memory the kept commands take, beside the fixed copy of the
    // records in memory that each command is compared with (BeforeBytes).
    std::size_t HeldBytes() const;
    static constexpr std::size_t BeforeBytes() { return sizeof(Before); }

  private:
    enum class Place : std::uint8_t { kHero, kCurrentLocation, kItemTable, kFileRecord };
    struct Change {
        Place place;
        DataFile file;  // for a file record
        std::int64_t record;
        ChangedBytes bytes;
    };
    struct Command {
        std::string line;
        std::vector<Change> changes;
    };
    // The records in memory as the command found them.
    struct Before {
        HeroRecord hero;
        LocationRecord location;
        ItemTable items;
    };
    // A file record the running command has written or is about to: its
    // whole bytes from before the command, or, for a record of a replaced
    // file, the bytes that turn what the file holds now back into them.
    struct Noted {
        bool isWhole = true;
        std::vector<std::uint8_t> whole;
        ChangedBytes overNow;
    };
    using NotedKey = std::pair<DataFile, std::int64_t>;

    bool kept_ = true;
    bool noting_ = false;
    bool replaced_ = false;  // the command being noted replaced a file
    std::string line_;
    std::unique_ptr<Before> before_;
    std::map<NotedKey, Noted> noted_;
    std::deque<Command> commands_;
};

}  // namespace vartomel

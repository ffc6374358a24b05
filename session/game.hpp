#pragma once
// All state of one run of the game: the screen and keyboard, the data
// directory, the world with its files and records, the message panel, and the
// command state the dispatcher and the main loop share.
// One Game per run; tests make a fresh one per case.

#include <array>
#include <cstdint>
#include <string>

#include "packing/packing_state.hpp"
#include "screen/display.hpp"
#include "session/game_handlers.hpp"
#include "view/message_panel.hpp"
#include "world/world.hpp"

namespace vartomel {

// The command being run: the last line typed, upper-cased, and its two
// words, and what the dispatcher and the commands note while it runs.
struct CommandState {
    std::string CommandLine;
    std::string Verb;
    std::string ObjectName;
    // Set just before the handler of their verb runs; cleared at every dispatch.
    bool TakeFlag = false;
    bool ExamineFlag = false;
    bool UseFlag = false;
    bool DropFlag = false;
    ItemNumber ResolvedItem = 0;

    // The trigger list a command is walking, copied from the current location
    // so that a transformation of the current location cannot change it
    // midway; entry i at index i - 1.
    std::array<TriggerEntry, kTriggerEntries> TriggerTable{};
    // Set while the command has shown none of its special texts yet.
    bool DefaultTextPending = false;
    // F4: the next dispatch shows the last command to be run again or edited.
    bool RepeatRequested = false;
};

// Where the two item panels are listed from, 1..99: the things here and the
// hero's carried slots.
struct PanelState {
    std::uint16_t VisibleScroll = 0;
    std::uint16_t InventoryScroll = 0;
};

struct Game {
    // dataDir ends in a path separator; every data file is looked for there.
    Game(Console& console, GameClock& clock, const GameHandlers& handlers_, std::string dataDir)
        : display(console, clock), handlers(&handlers_), DataDir(std::move(dataDir)) {}

    Display display;
    // The operations commands and keys lead to.
    const GameHandlers* handlers;

    // The directory every data file is looked for in, with its trailing separator.
    std::string DataDir;
    World world;
    // The message panel through which every text of the world is shown.
    MessagePanel messages;
    // The zero-run record and run indexes of the unpacking and packing.
    PackingState packing;

    CommandState command;
    PanelState panels;
    // Set when the hero has left the world by its way out: the run ends.
    bool WorldEnded = false;
    // How many locations the run has rebuilt from a template so far: the
    // solver tells by it which commands changed a location it cannot see.
    std::uint64_t LocationsRebuilt = 0;
};

}  // namespace vartomel

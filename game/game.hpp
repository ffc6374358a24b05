#pragma once
// All state of one run of the game: the screen and keyboard, the data
// directory and the bindings of every data file, the long-lived world
// buffers, and the command state the dispatcher and the main loop share.
// One Game per run; tests make a fresh one per case.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/game_handlers.hpp"
#include "platform/record_file.hpp"
#include "screen/display.hpp"
#include "world/hero_record.hpp"

namespace vartomel {

// The nineteen data files, bound to DataDir + name in this order at start.
struct DataFiles {
    RecordFile lokace;    // base locations
    RecordFile geroj;     // base hero
    RecordFile pred;      // base items
    RecordFile pouzij;    // staged use texts
    RecordFile proz;      // examine texts
    RecordFile seber;     // take texts
    RecordFile hra;       // working locations
    RecordFile deads;     // death texts of places
    RecordFile zvlpro;    // staged examine texts
    RecordFile zvlpou;    // special use texts
    RecordFile hlemzy;    // base creatures
    RecordFile deaditem;  // death texts of items
    RecordFile predh;     // working items
    RecordFile hlemh;     // working creatures
    RecordFile gerhra;    // working hero
    RecordFile dataCfg;   // zero-run table of the world set
    RecordFile dataSaveCfg;  // zero-run table of the save set
    RecordFile other;     // intro and ending texts
    RecordFile nogou;     // refusal texts of barred exits
};

// Buffers allocated once at start and kept for the whole run.
struct GameBuffers {
    template <std::size_t N>
    using Bytes = std::array<std::uint8_t, N>;

    std::unique_ptr<HeroRecord> hero;
    std::unique_ptr<Bytes<5290>> currentLocation;
    std::unique_ptr<Bytes<5290>> spareLocationA;
    std::unique_ptr<Bytes<5290>> spareLocationB;
    std::unique_ptr<Bytes<23500>> items;
    std::unique_ptr<Bytes<6000>> deathTexts;
    std::unique_ptr<Bytes<4000>> storyTexts;
    std::unique_ptr<Bytes<2000>> nogouText;
    std::unique_ptr<Bytes<2000>> seberText;
    std::unique_ptr<Bytes<2258>> creature;
    std::unique_ptr<Bytes<2000>> deadsText;
    std::unique_ptr<Bytes<2000>> zvlpouText;
    std::unique_ptr<Bytes<2000>> pouzijText;
    std::unique_ptr<Bytes<2000>> examineText;  // zvlpro.dta or proz.dta
    std::unique_ptr<Bytes<20000>> logo;
};

struct Game {
    Game(Console& console, GameClock& clock) : display(console, clock) {}

    Display display;
    // The operations commands and keys lead to.
    const GameHandlers* handlers = &DefaultGameHandlers();

    // The directory every data file is looked for in, with its trailing separator.
    std::string DataDir;
    DataFiles files;
    GameBuffers buffers;

    // The command state: the last line typed, upper-cased, and its two words.
    std::string CommandLine;
    std::string Verb;
    std::string ObjectName;
    // Set just before the handler of their verb runs; cleared at every dispatch.
    bool TakeFlag = false;
    bool ExamineFlag = false;
    bool UseFlag = false;
    bool DropFlag = false;
    std::uint16_t ResolvedItem = 0;

    // Where the two item panels are listed from, 1..99.
    std::uint16_t VisibleScroll = 0;
    std::uint16_t InventoryScroll = 0;
    bool RepeatRequested = false;
    bool WorldEnded = false;
};

}  // namespace vartomel

#pragma once
// The real game, run one command at a time for the solver: a Game on the
// world's files in a scratch folder of the temporary folder, held in memory
// once the game has started (RecordFile::HoldInMemory), on a console that shows nothing and answers
// every wait for a key with Enter, and a fake clock; its messages go to a
// MessageSink and are never scrolled or drawn. A command is a typed line handed to the
// dispatcher as the editor would hand it over; its outcome says whether the
// game goes on, the hero died, the ending was reached or a runtime error
// ended the run. A death is stopped where the game would start anew: that
// state is final for the solver.
//
// The solver keeps positions itself and puts them back here: the working
// files' records and the hero, the location and the item table in memory.
// What a command changed in the files is told by TransformedLocations: the
// files change only when a location is rebuilt from a template (a move
// writes back the location being left, whose record the solver holds as the
// location in memory already), and a rebuild always reads its template into
// the spare location buffer, which is set to a mark before each command.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compile/world_files.hpp"
#include "session/game.hpp"
#include "view/message_sink.hpp"

namespace vartomel {

enum class CommandEnd { kGoesOn, kDeath, kEnding, kError };

struct CommandOutcome {
    CommandEnd end = CommandEnd::kGoesOn;
    // The runtime error's message, for kError.
    std::string error;
    // The first line of the last message shown (code page 852): for a death,
    // the death text.
    std::string lastMessage;
};

class SolverGame {
  public:
    // Writes the world into a scratch folder and starts a new game there.
    // The sink (may be null) is told every message, the intro already.
    SolverGame(const WorldFiles& world, MessageSink* sink);
    ~SolverGame();
    SolverGame(const SolverGame&) = delete;
    SolverGame& operator=(const SolverGame&) = delete;

    Game& GameState();
    // Runs one typed line (code page 852).
    CommandOutcome Run(std::string_view line);
    // Whether the last command rebuilt a location (and so may have changed
    // the working location and creature files).
    bool TransformedLocations() const;
    // The records of the working location file the last command read (0 for
    // location 1), in the order read, and whether it read the creature file.
    std::span<const std::uint64_t> LocationRecordsRead() const;
    bool ReadCreatures() const;

    // The position as the solver counts it, read whole: the hero, the item
    // table, the creature file, the location in memory, and the location file
    // with the location in memory laid over its record.
    std::vector<std::uint8_t> PositionBytes();

    // The working location or creature file, all of it, and one record of it.
    std::vector<std::uint8_t> FileBytes(DataFile file);
    void WriteRecord(DataFile file, std::size_t record, std::span<const std::uint8_t> bytes);
    void WriteWhole(DataFile file, std::span<const std::uint8_t> bytes);

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace vartomel

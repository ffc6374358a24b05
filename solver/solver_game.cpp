#include "solver/solver_game.hpp"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "game/default_handlers.hpp"
#include "game/dispatch.hpp"
#include "platform/clock.hpp"
#include "platform/console.hpp"
#include "platform/runtime_error.hpp"
#include "platform/scratch_folder.hpp"
#include "screen/keyboard.hpp"
#include "session/new_game.hpp"

namespace vartomel {

namespace {

constexpr KeyPress kEnter{13, 0};
// A command that waits for more keys than this never ends by itself.
constexpr std::size_t kMostWaitsPerCommand = 10'000;

// Thrown where the game would start anew after a death.
struct HeroDied {};

// Answers each wait with Enter at once, so pauses need no player. The 10,000th wait of a command
// still gets Enter; the next gets a quit, which Run reports as an error.
class QuietConsole final : public Console {
  public:
    void Present(const ScreenImage&) override {}
    KeyEvent WaitKey(int) override {
        if (++waits_ > kMostWaitsPerCommand) return {KeyEvent::Kind::kQuit, {}};
        return {KeyEvent::Kind::kKey, kEnter};
    }
    void Finish(const std::vector<std::string>&) override {}
    // Without this before each command, the waits of earlier commands would count towards the
    // limit.
    void NewCommand() { waits_ = 0; }

  private:
    std::size_t waits_ = 0;
};

// Hands every message on to the solver's sink, and keeps the first line of
// the last one that had a line (for a death, the death text).
class MessageRelay final : public MessageSink {
  public:
    explicit MessageRelay(MessageSink* sink) : sink_(sink) {}
    void Message(std::span<const std::string> lines) override {
        if (!lines.empty()) lastFirstLine_.assign(lines.front());
        if (sink_ != nullptr) sink_->Message(lines);
    }
    void Reset() { lastFirstLine_.clear(); }
    const std::string& LastFirstLine() const { return lastFirstLine_; }

  private:
    MessageSink* sink_;
    std::string lastFirstLine_;
};

// The handler for a new game throws, which takes control out of the game's code back to Run. The
// constructor calls StartNewGame itself, not this handler.
GameHandlers StoppingAtDeath() {
    GameHandlers handlers = DefaultGameHandlers();
    handlers.startNewGame = [](Game&, NewGameFrom) { throw HeroDied{}; };
    // Nothing the solver types reaches these; should one, it is no move of the game.
    handlers.savePosition = [](Game&) {};
    handlers.loadPosition = [](Game&) {};
    handlers.showHelp = [](Game&) {};
    return handlers;
}

}  // namespace

struct SolverGame::Parts {
    explicit Parts(MessageSink* sink) : clock(time), relay(sink) {}
    // In the temporary folder: the game holds the files in memory once it
    // has started, so the folder is written and read only at the start. It
    // goes last, after the game has closed its files.
    ScratchFolder scratch{"solve", "the solver"};
    const std::string& folder = scratch.Dir();
    QuietConsole console;
    FakeTimeSource time{TimeOfDay{12, 0, 0, 0}};
    GameClock clock;
    GameHandlers handlers = StoppingAtDeath();
    MessageRelay relay;
    std::unique_ptr<Game> game;
    std::uint64_t rebuiltBefore = 0;  // the game's count of rebuilds before the last command
    // The records the last command read of the working location and creature files.
    std::vector<std::uint64_t> locationReads, creatureReads;
};

SolverGame::SolverGame(const WorldFiles& world, MessageSink* sink)
    : parts_(std::make_unique<Parts>(sink)) {
    Parts& p = *parts_;
    try {
        world.WriteTo(p.folder);
        p.game = std::make_unique<Game>(p.console, p.clock, p.handlers, p.folder);
        // Nobody sees this game's screen: its messages go straight to the
        // relay, never scrolled or drawn.
        p.game->messages.sink = &p.relay;
        // The solver puts positions back itself: no command is noted for
        // ZPĚT, so taking back finds nothing and the positions hold no history.
        p.game->world.history.Keep(false);
        p.game->world.files.Bind(p.folder);
        p.game->world.files.OpenKeptTextFiles();
        StartNewGame(*p.game, NewGameFrom::kBaseFiles);
        // From here on only this process reads the files: their bytes stay in
        // memory, which spares two system calls or more a command.
        for (const DataFileEntry& entry : kDataFiles)
            p.game->world.files[entry.file].HoldInMemory();
    } catch (...) {
        if (p.game) p.game->world.files.CloseOpenFiles();
        throw;
    }
}

SolverGame::~SolverGame() {
    Parts& p = *parts_;
    try {
        p.game->world.files.CloseOpenFiles();
    } catch (const RuntimeError&) {
        // The folder goes anyway, with the parts.
    }
}

Game& SolverGame::GameState() {
    return *parts_->game;
}

CommandOutcome SolverGame::Run(std::string_view line) {
    Parts& p = *parts_;
    Game& game = *p.game;
    p.console.NewCommand();
    p.relay.Reset();
    game.WorldEnded = false;
    p.rebuiltBefore = game.LocationsRebuilt;
    p.locationReads.clear();
    p.creatureReads.clear();
    // What the command reads of the files that change in play, and nothing
    // the solver itself reads between commands.
    struct NotingReads {
        RecordFile &locations, &creatures;
        ~NotingReads() {
            locations.NoteReadsInto(nullptr);
            creatures.NoteReadsInto(nullptr);
        }
    } noting{game.world.files[DataFile::kWorkingLocations],
             game.world.files[DataFile::kWorkingCreatures]};
    noting.locations.NoteReadsInto(&p.locationReads);
    noting.creatures.NoteReadsInto(&p.creatureReads);
    CommandOutcome outcome;
    try {
        RunCommandLine(game, line);
        if (game.WorldEnded) outcome.end = CommandEnd::kEnding;
    } catch (const HeroDied&) {
        outcome.end = CommandEnd::kDeath;
        outcome.lastMessage = p.relay.LastFirstLine();
    } catch (const QuitRequested&) {
        outcome.end = CommandEnd::kError;
        outcome.error = "the command kept waiting for keys";
    } catch (const RuntimeError& error) {
        outcome.end = CommandEnd::kError;
        outcome.error = p.scratch.WithoutFolder(error.what());
    }
    return outcome;
}

bool SolverGame::TransformedLocations() const {
    return parts_->game->LocationsRebuilt != parts_->rebuiltBefore;
}

std::span<const std::uint64_t> SolverGame::LocationRecordsRead() const {
    return parts_->locationReads;
}

bool SolverGame::ReadCreatures() const {
    return !parts_->creatureReads.empty();
}

// Joins the hero, the items, the creature file, the place in memory and the location file, in that
// order. The place in memory is laid over its record, which may be out of date in the file.
std::vector<std::uint8_t> SolverGame::PositionBytes() {
    const World& world = parts_->game->world;
    const auto append = [](std::vector<std::uint8_t>& to, const auto& record) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
        to.insert(to.end(), bytes, bytes + sizeof record);
    };
    std::vector<std::uint8_t> position;
    append(position, world.hero);
    append(position, world.items);
    const std::vector<std::uint8_t> creatures = FileBytes(DataFile::kWorkingCreatures);
    position.insert(position.end(), creatures.begin(), creatures.end());
    append(position, world.CurrentLocation);
    std::vector<std::uint8_t> locations = FileBytes(DataFile::kWorkingLocations);
    const std::size_t at =
        (static_cast<std::size_t>(world.hero.location.Get()) - 1) * sizeof(LocationRecord);
    // Location 3 starts at twice the record size. For location 0 the offset wraps round and at +
    // sizeof(LocationRecord) comes to 0, which would pass the size test, so the test for 1 is
    // needed.
    if (world.hero.location.Get() >= 1 && at + sizeof(LocationRecord) <= locations.size())
        std::memcpy(locations.data() + at, &world.CurrentLocation, sizeof(LocationRecord));
    position.insert(position.end(), locations.begin(), locations.end());
    return position;
}

std::vector<std::uint8_t> SolverGame::FileBytes(DataFile file) {
    RecordFile& records = parts_->game->world.files[file];
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(records.SizeInBytes()));
    records.SeekByte(0);
    records.ReadBlock(bytes);
    return bytes;
}

void SolverGame::WriteRecord(DataFile file, std::size_t record,
                             std::span<const std::uint8_t> bytes) {
    RecordFile& records = parts_->game->world.files[file];
    records.SeekRecord(record);
    records.WriteBlock(bytes);
}

// Nothing here sets the file's length, so the bytes must cover the whole file to replace all of
// it.
void SolverGame::WriteWhole(DataFile file, std::span<const std::uint8_t> bytes) {
    RecordFile& records = parts_->game->world.files[file];
    records.SeekByte(0);
    records.WriteBlock(bytes);
}

}  // namespace vartomel

#include "game/startup.hpp"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/default_handlers.hpp"
#include "game/file_set_screen.hpp"
#include "game/game_texts.hpp"
#include "game/main_loop.hpp"
#include "game/start_file_kinds.hpp"
#include "packing/file_sets.hpp"
#include "packing/screen_text_limits.hpp"
#include "platform/file_lock.hpp"
#include "platform/file_system.hpp"
#include "platform/free_memory.hpp"
#include "platform/line_reader.hpp"
#include "screen/keyboard.hpp"
#include "screen/logo.hpp"
#include "screen/main_screen.hpp"
#include "screen/toolkit.hpp"
#include "session/game.hpp"
#include "world/saved_records.hpp"

namespace vartomel {

namespace {

// Only one game at a time plays in a data directory: a second one would
// unpack over the first one's files and delete them at its exit. The lock is
// taken before any file is touched, and the refused game touches none. On
// a file system that takes no locks (an NFS mount without its lock service)
// the game plays all the same, and says that a second one is not kept out:
// refusing would leave every world there, the demo's copy in a home folder
// on such a mount too, unplayable, for a mistake that the player, once
// told, can avoid. False then.
bool LockDataDirectory(FileLock& lock, const std::string& dataDir) {
    const std::string path = PathIn(dataDir, DataFile::kLock);
    switch (lock.Take(path)) {
        case FileLock::Outcome::kTaken:
            return true;
        case FileLock::Outcome::kHeldByAnother:
            throw DataDirectoryInUse(dataDir, path);
        case FileLock::Outcome::kNotSupported:
            break;
    }
    return false;
}

// A warning of the start in the CPU panel, until the first key.
void ShowStartWarning(Game& game, const std::string& text) {
    SetCursorShape(game.display.screen, kHiddenCursorShape);
    ShowPrompt(game.display, text);
}

void StartUp(Game& game, bool secondGameKeptOut) {
    TextScreen& screen = game.display.screen;
    screen.Clear();
    // Before the logo: a run never ends later on a file it could have
    // refused here.
    RequireRegularFilesAtStart(game.DataDir);
    game.world.files.Bind(game.DataDir);
    // The world's engine texts, read once: the logo's prompt is the first of them.
    LoadEngineTexts(game.world.files[DataFile::kTexts].Path(), game.display.texts);
    RecoverSaveFiles(game.DataDir);
    ShowLogo(game.display, game.world.files[DataFile::kLogo].Path());
    ScreenFileSetReport report(game.display);
    const StartSaveSet save =
        UnpackStartFiles(game.packing, game.DataDir, report, SavedRecordsProblem);
    screen.Clear();
    game.world.files.OpenKeptTextFiles();
    game.handlers->startNewGame(game, NewGameFrom::kBaseFiles);
    game.WorldEnded = false;
    // A saved position that could not be loaded was moved aside: the game
    // starts without one, and the player learns where it went, until the
    // first key. A folder without a lock is told first, and the key that
    // answers it is only that.
    const bool setAside = save.found == StartSaveSet::Found::kSetAside;
    if (!secondGameKeptOut) {
        ShowStartWarning(game, texts::kSecondGameNotKeptOut.str());
        if (setAside) {
            ReadKeyWithClock(game.display);
            DrawPromptPanel(screen, game.display.texts);
        }
    }
    if (setAside)
        ShowStartWarning(game,
                         std::string(game.display.texts[EngineText::kSaveSetAside]) + save.folder);
}

// The lines shown after the game: the world's own when it has them (a plain
// code page 852 text, cut to the 80 by 25 screen they are shown on), else
// the engine's, as the world's texts give them.
std::vector<std::string> ClosingLines(const Game& game) {
    const std::string& worldLines = game.world.files[DataFile::kClosing].Path();
    if (!game.DataDir.empty() && FileExists(worldLines)) {
        LineReader reader(worldLines);
        reader.Open();
        std::vector<std::string> lines;
        std::string line;
        while (lines.size() < kClosingLinesShown && reader.NextLine(line))
            lines.push_back(line.substr(0, kClosingLineWidth));
        reader.Close();
        return lines;
    }
    std::vector<std::string> lines{std::string()};
    for (const EngineText line :
         {EngineText::kCreditProgram, EngineText::kCreditTexts, EngineText::kDisclaimer,
          EngineText::kDisclaimerEnd, EngineText::kVersion, EngineText::kDemo})
        lines.emplace_back(game.display.texts[line]);
    return lines;
}

// Deletes the plain world files and the working copies. A file that is
// already gone (the run was left before it was unpacked, or someone removed
// it) is skipped: stopping here would leave the save set unpacked.
void DeletePlainFiles(Game& game) {
    if (game.DataDir.empty()) return;
    for (const DataFileEntry& entry : kDataFiles) {
        if (entry.set != FileSet::kWorld && entry.role != FileRole::kWorking) continue;
        RecordFile& file = game.world.files[entry.file];
        if (FileExists(file.Path())) file.Delete();
    }
}

void ShutDown(Game& game, bool secondGameKeptOut) {
    TextScreen& screen = game.display.screen;
    game.world.files.CloseOpenFiles();
    DeletePlainFiles(game);
    SetColours(screen, colour::kWhite, colour::kBlack);
    screen.Clear();
    // The packing repeats the last save, which is on disk already: when it
    // cannot be written, that save stays as it was, and the run still ends
    // as it should, saying so once the terminal is itself again.
    std::optional<std::string> notPacked;
    if (!game.DataDir.empty()) {
        ScreenFileSetReport report(game.display);
        try {
            PackSaveFiles(game.packing, game.DataDir, report);
        } catch (const SaveSetNotWritten& error) {
            notPacked = error.what();
        }
    }
    SetColours(screen, colour::kWhite, colour::kBlack);
    screen.Clear();
    const std::vector<std::string> lines = ClosingLines(game);
    for (const std::string& line : lines) screen.WriteLine(line);
    game.display.console.Finish(lines);
    if (notPacked)
        std::fprintf(stderr,
                     "vartomel: the saved position could not be packed again at exit (%s); the "
                     "position saved last stays on disk as it was\n",
                     notPacked->c_str());
    if (!secondGameKeptOut)
        std::fprintf(stderr,
                     "vartomel: the file system of %s cannot lock %s, so this game did not keep "
                     "a second one out of the folder\n",
                     game.DataDir.c_str(), std::string(NameOf(DataFile::kLock)).c_str());
}

}  // namespace

DataDirectoryInUse::DataDirectoryInUse(const std::string& dataDir, const std::string& lockPath)
    : std::runtime_error("another game is playing in " + dataDir + " (it holds the lock " +
                         lockPath + "); only one game at a time can play in a directory") {}

int RunGame(Game& game) {
    // Held until the shutdown has packed the save set. Refused, the run ends
    // here, before the shutdown, which would delete the other game's files.
    FileLock lock;
    const bool secondGameKeptOut = LockDataDirectory(lock, game.DataDir);
    try {
        StartUp(game, secondGameKeptOut);
        ReturnFreeMemory();
        RunMainLoop(game);
    } catch (const QuitRequested&) {
        // Ctrl-C, a closed terminal or the end of a script: leave as END does.
    }
    ShutDown(game, secondGameKeptOut);
    return 0;
}

int RunGame(Console& console, TimeSource& time, const std::string& dataDir) {
    GameClock clock(time);
    auto game = std::make_unique<Game>(console, clock, DefaultGameHandlers(), dataDir);
    return RunGame(*game);
}

}  // namespace vartomel

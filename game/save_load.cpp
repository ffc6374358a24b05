#include "game/save_load.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "packing/data_file_table.hpp"
#include "packing/file_sets.hpp"
#include "packing/save_set_aside.hpp"
#include "platform/file_system.hpp"
#include "screen/main_screen.hpp"
#include "screen/toolkit.hpp"
#include "session/new_game.hpp"
#include "world/saved_records.hpp"

namespace vartomel {

namespace {

// The saved copies in the order of the working files they copy: the
// locations, the hero, the items, the creatures. Saving and loading copy in
// this order.
consteval std::array<DataFile, kSaveSet.size()> SavedCopiesInWorkingOrder() {
    std::array<DataFile, kSaveSet.size()> order{};
    std::size_t k = 0;
    for (const DataFileEntry& working : kDataFiles) {
        if (working.role != FileRole::kWorking) continue;
        for (const DataFileEntry& saved : kDataFiles)
            if (saved.role == FileRole::kSaved && saved.copyOf == working.file)
                order[k++] = saved.file;
    }
    return order;
}
constexpr auto kSavedCopies = SavedCopiesInWorkingOrder();

// Each working file has one saved copy.
consteval bool EveryWorkingFileIsSaved() {
    std::size_t working = 0;
    for (const DataFileEntry& entry : kDataFiles)
        if (entry.role == FileRole::kWorking) ++working;
    return working == kSavedCopies.size() && kSavedCopies[0] == DataFile::kSavedLocations;
}
static_assert(EveryWorkingFileIsSaved());

void ShowSaveLoadPrompt(Game& game, std::string_view text) {
    SetCursorShape(game.display.screen, kHiddenCursorShape);
    ShowPrompt(game.display, text);
}

// A few words on why a save failed, short enough for the CPU panel. The
// file layer ends a failure's message with the system's own words for it.
EngineText ShortReason(const RuntimeError& error) {
    const std::string_view message = error.what();
    for (const int full : {ENOSPC, EDQUOT})
        if (message.ends_with(std::strerror(full))) return EngineText::kReasonDiskFull;
    switch (error.Number()) {
        case kFileNotFound:
        case kPathNotFound:
            return EngineText::kReasonFileMissing;
        case kAccessDenied:
            return EngineText::kReasonAccessDenied;
        case kDiskReadError:
            return EngineText::kReasonReadError;
        case kHeapOverflow:
            return EngineText::kReasonNoMemory;
        default:
            return EngineText::kReasonWriteError;
    }
}

}  // namespace

void SavePosition(Game& game) {
    SaveAndKeepPosition(game, {});
}

void SaveAndKeepPosition(Game& game, const KeepSaveSet& keep) {
    try {
        WriteSaveSet(game.packing, game.DataDir);
    } catch (const SaveSetNotWritten& error) {
        // Nothing of the previous save has changed, nor anything of the game.
        const EngineTexts& texts = game.display.texts;
        ShowSaveLoadPrompt(game, std::string(texts[EngineText::kPositionNotSaved]) +
                                     std::string(texts[ShortReason(error)]));
        return;
    }
    if (keep) {
        if (const std::optional<std::string> reason = keep(game)) {
            ShowSaveLoadPrompt(
                game, std::string(game.display.texts[EngineText::kPositionNotSaved]) + *reason);
            return;
        }
    }
    ShowSaveLoadPrompt(game, game.display.texts[EngineText::kPositionSaved]);
}

void LoadPosition(Game& game) {
    game.world.history.Clear();
    DataFiles& files = game.world.files;
    // The saved locations stand for the whole set.
    if (!FileExists(files[kSavedCopies[0]].Path())) {
        ShowSaveLoadPrompt(game, game.display.texts[EngineText::kNoPosition]);
        return;
    }
    // Every number of the saved records is checked against this world
    // before any is used: a position damaged since it was unpacked or saved
    // is set aside as the start sets aside one that cannot be loaded, the
    // player is told where it went, and the game goes on as it was.
    if (!SavedRecordsProblem(game.DataDir).empty()) {
        const std::string folder = SetAsideUnloadableSaveSet(game.DataDir, LocalTimeNow());
        ShowSaveLoadPrompt(game,
                           std::string(game.display.texts[EngineText::kSaveSetAside]) + folder);
        return;
    }
    for (const DataFile saved : kSavedCopies) {
        // The game has its working files open; they are closed before they
        // are overwritten, and the new game opens them again.
        RecordFile& working = files[EntryOf(saved).copyOf];
        if (working.IsOpen()) working.Close();
        CopyFileBytes(files[saved].Path(), working.Path());
    }
    StartNewGame(game, NewGameFrom::kLoadedPosition);
}

void FlushAndSavePosition(Game& game) {
    game.world.history.Clear();
    game.handlers->flushLocationAndHero(game);
    game.handlers->savePosition(game);
}

}  // namespace vartomel

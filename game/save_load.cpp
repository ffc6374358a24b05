#include "game/save_load.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "game/game_texts.hpp"
#include "packing/data_file_table.hpp"
#include "packing/file_sets.hpp"
#include "platform/file_system.hpp"
#include "screen/main_screen.hpp"
#include "screen/toolkit.hpp"
#include "session/new_game.hpp"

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
std::string_view ShortReason(const RuntimeError& error) {
    const std::string_view message = error.what();
    for (const int full : {ENOSPC, EDQUOT})
        if (message.ends_with(std::strerror(full))) return texts::kReasonDiskFull;
    switch (error.Number()) {
        case kFileNotFound:
        case kPathNotFound:
            return texts::kReasonFileMissing;
        case kAccessDenied:
            return texts::kReasonAccessDenied;
        case kDiskReadError:
            return texts::kReasonReadError;
        case kHeapOverflow:
            return texts::kReasonNoMemory;
        default:
            return texts::kReasonWriteError;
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
        ShowSaveLoadPrompt(
            game, std::string(texts::kPositionNotSaved.view()) + std::string(ShortReason(error)));
        return;
    }
    if (keep) {
        if (const std::optional<std::string> reason = keep(game)) {
            ShowSaveLoadPrompt(game, std::string(texts::kPositionNotSaved.view()) + *reason);
            return;
        }
    }
    ShowSaveLoadPrompt(game, texts::kPositionSaved);
}

void LoadPosition(Game& game) {
    game.world.history.Clear();
    DataFiles& files = game.world.files;
    // The saved locations stand for the whole set.
    if (!FileExists(files[kSavedCopies[0]].Path())) {
        ShowSaveLoadPrompt(game, texts::kNoPositionFound);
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

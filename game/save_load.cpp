#include "game/save_load.hpp"

#include <array>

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

}  // namespace

void SavePosition(Game& game) {
    DataFiles& files = game.world.files;
    for (const DataFile saved : kSavedCopies)
        CopyFile(files[EntryOf(saved).copyOf].Path(), files[saved].Path());
    PackSaveSet(game.packing, game.DataDir);
    ShowSaveLoadPrompt(game, texts::kPositionSaved);
}

void LoadPosition(Game& game) {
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
        CopyFile(files[saved].Path(), working.Path());
    }
    StartNewGame(game, NewGameFrom::kLoadedPosition);
}

}  // namespace vartomel

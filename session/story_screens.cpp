#include "session/story_screens.hpp"

#include <span>
#include <string>

#include "screen/keyboard.hpp"
#include "screen/main_screen.hpp"
#include "screen/toolkit.hpp"
#include "screen/transcript.hpp"
#include "view/message_panel.hpp"
#include "world/record_access.hpp"

namespace vartomel {

namespace {

// Waits for a key that is not used; an extended key is left for the main loop.
void WaitForAnyKey(Game& game) {
    ReadKeyWithClock(game.display);
}

void ShowStoryText(Game& game, bool ending, std::string_view prompt) {
    World& world = game.world;
    RecordFile& other = world.files[DataFile::kStoryTexts];
    world.files.Open(DataFile::kStoryTexts);
    ReadRecordAt(other, 0, world.storyTexts, "intro and ending texts");
    FillMessageLines(game.messages, ending ? world.storyTexts.ending : world.storyTexts.intro,
                     CutMode::kWrapped);
    ShowMessageLines(game.messages, game.display);
    other.Close();
    ShowPrompt(game.display, prompt);
    SetCursorShape(game.display.screen, kHiddenCursorShape);
    WaitForAnyKey(game);
}

}  // namespace

void ShowIntro(Game& game) {
    ShowStoryText(game, false, game.display.texts[EngineText::kIntroPrompt]);
}

void ShowEnding(Game& game) {
    ShowStoryText(game, true, game.display.texts[EngineText::kEndingPrompt]);
}

void ShowDeath(Game& game, ItemNumber item) {
    World& world = game.world;
    ReadRecordAt(world.files[DataFile::kItemDeathTexts], item - 1LL, world.deathTexts,
                 "death texts of item " + std::to_string(item));
    const TextBlock* text = game.command.TakeFlag      ? &world.deathTexts.take
                            : game.command.UseFlag     ? &world.deathTexts.use
                            : game.command.ExamineFlag ? &world.deathTexts.examine
                                                       : nullptr;
    if (text != nullptr) {
        FillMessageLines(game.messages, *text, CutMode::kPlain);
        ShowMessageLines(game.messages, game.display);
    }
    SetCursorShape(game.display.screen, kHiddenCursorShape);
    ShowPrompt(game.display, game.display.texts[EngineText::kDeathPrompt]);
    WaitForAnyKey(game);
    StartAgainAfterDeath(game);
}

void StartAgainAfterDeath(Game& game) {
    // Through the table, as the dispatcher's NEWGAME: a test sees the restart
    // as a call rather than as a redrawn screen.
    game.handlers->startNewGame(game, NewGameFrom::kBaseFiles);
    if (!game.world.history.Noting()) return;
    // Over the whole line, so that nothing of the waiting text stays behind it.
    std::string text(game.display.texts[EngineText::kTakeBackAfterDeath]);
    text.resize(layout::kPromptWidth, ' ');
    ShowPrompt(game.display, text);
}

void PauseMore(Game& game) {
    if (game.display.transcript != nullptr) game.display.transcript->MoreToCome();
    ShowPrompt(game.display, game.display.texts[EngineText::kPausePrompt]);
    SetCursorShape(game.display.screen, kHiddenCursorShape);
    WaitForAnyKey(game);
}

}  // namespace vartomel

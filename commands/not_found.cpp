#include "commands/not_found.hpp"

#include "screen/main_screen.hpp"
#include "screen/toolkit.hpp"
#include "view/message_panel.hpp"

namespace vartomel {

void ShowNotFound(Game& game, EngineText message, EngineText prompt) {
    ShowSingleLine(game.messages, game.display, game.display.texts[message]);
    SetCursorShape(game.display.screen, kHiddenCursorShape);
    ShowPrompt(game.display, game.display.texts[prompt]);
}

}  // namespace vartomel

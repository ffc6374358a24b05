/*
 * Shows the short text as the message, then hides the cursor before the long text goes out as the
 * prompt.
 */
#include "commands/not_found.hpp"

#include "screen/main_screen.hpp"
#include "screen/toolkit.hpp"
#include "view/message_panel.hpp"

namespace vartomel {

void ShowNotFound(Game& game, std::string_view shortText, std::string_view longText) {
    ShowSingleLine(game.messages, game.display, shortText);
    SetCursorShape(game.display.screen, kHiddenCursorShape);
    ShowPrompt(game.display, longText);
}

}  // namespace vartomel

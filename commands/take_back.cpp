#include "commands/take_back.hpp"

#include <string>

#include "commands/command_texts.hpp"
#include "commands/look.hpp"
#include "commands/panels.hpp"
#include "screen/main_screen.hpp"
#include "view/world_panels.hpp"

namespace vartomel {

void TakeBack(Game& game) {
    const std::optional<std::string> line = game.world.history.TakeBackLast(game.world);
    if (!line) {
        ShowPrompt(game.display, texts::kNothingToTakeBack);
        return;
    }
    // The lists may be shorter now than where their panels were scrolled to.
    game.panels.VisibleScroll = 1;
    game.panels.InventoryScroll = 1;
    DrawExitsPanel(game.world, game.display.screen);
    RedrawItemPanels(game);
    LookAround(game);
    const std::string text = std::string(texts::kTakenBack.view()) + *line;
    ShowPrompt(game.display, std::string_view(text).substr(0, layout::kPromptWidth));
}

}  // namespace vartomel

#include "game/dispatch.hpp"

#include <string>

#include "game/command_words.hpp"
#include "game/game_texts.hpp"
#include "screen/line_editor.hpp"
#include "screen/main_screen.hpp"
#include "screen/toolkit.hpp"

namespace vartomel {

namespace {

void ReadCommandLine(Game& game) {
    TextScreen& screen = game.display.screen;
    if (game.RepeatRequested) {
        // The last command is shown for the player to see, but whatever is
        // done in the editor, the stored words run again unchanged.
        EditLine(game.display, LowerCaseAscii(game.Verb) + " " + LowerCaseAscii(game.ObjectName),
                 colour::kMagenta, colour::kLightGrey);
        return;
    }
    DrawPromptPanel(screen);
    const char first = static_cast<char>(game.display.keys.LastKey);
    game.CommandLine = EditLine(game.display, std::string_view(&first, 1), colour::kMagenta,
                                colour::kLightGrey);
    SetColours(screen, colour::kWhite, colour::kBlack);
    game.CommandLine = UpperCaseAscii(game.CommandLine);
    game.Verb = FirstWord(game.CommandLine);
    game.ObjectName = SecondWord(game.CommandLine);
}

bool IsOneOf(const std::string& verb, std::initializer_list<std::string_view> verbs) {
    for (const std::string_view v : verbs)
        if (verb == v) return true;
    return false;
}

void ShowRefusal(TextScreen& screen) {
    WriteAt(screen, texts::kRefusal, layout::kPromptColumn, layout::kPromptRow,
            colour::kBlinkingRed, colour::kLightGrey);
    WriteAt(screen, texts::kRefusalRemark, 52, 1, colour::kDarkGrey, colour::kLightGrey);
}

}  // namespace

void DispatchCommand(Game& game) {
    game.TakeFlag = false;
    game.ExamineFlag = false;
    game.DropFlag = false;
    game.UseFlag = false;

    ReadCommandLine(game);

    // Every test is made, whatever matched before it; each reads Verb as it is now.
    const GameHandlers& h = *game.handlers;
    if (game.Verb == "S") h.moveHero(game, 1);
    if (game.Verb == "J") h.moveHero(game, 2);
    if (game.Verb == "V") h.moveHero(game, 3);
    if (game.Verb == "Z") h.moveHero(game, 4);
    if (game.Verb == "O") h.lookAround(game);
    if (game.Verb == "SEB" || game.Verb == "VEZ") {
        game.TakeFlag = true;
        h.resolveObject(game);
        h.takeItem(game, game.ResolvedItem);
    }
    if (game.Verb == "PRO") {
        game.ExamineFlag = true;
        h.resolveObject(game);
        h.examineObject(game, game.ResolvedItem);
    }
    if (game.Verb == "POU") {
        game.UseFlag = true;
        h.resolveObject(game);
        h.useItem(game, game.ResolvedItem);
    }
    if (game.Verb == "POL" || game.Verb == "ZAH") {
        game.DropFlag = true;
        h.resolveObject(game);
        h.dropItem(game, game.ResolvedItem);
    }
    if (game.Verb.size() > 2) h.tryLocationVerb(game);
    if (game.Verb == "SAVE") {
        h.flushLocationAndHero(game);
        h.savePosition(game);
    }
    if (game.Verb == "LOAD") h.loadPosition(game);
    if (game.Verb == "NEWGAME") h.startNewGame(game, NewGameFrom::kBaseFiles);
    if (game.Verb == "HELP") h.showHelp(game);

    const bool known = IsOneOf(game.Verb, {"S", "J", "V", "Z", "NEWGAME", "O", "SAVE", "LOAD",
                                           "EXIT", "END", "HELP"});
    if (!known && !game.TakeFlag && !game.ExamineFlag && !game.UseFlag && !game.DropFlag)
        ShowRefusal(game.display.screen);

    game.RepeatRequested = false;
}

}  // namespace vartomel

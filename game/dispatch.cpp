#include "game/dispatch.hpp"

#include <array>
#include <string>
#include <string_view>

#include "game/command_words.hpp"
#include "game/game_texts.hpp"
#include "game/save_load.hpp"
#include "screen/line_editor.hpp"
#include "screen/main_screen.hpp"
#include "screen/toolkit.hpp"

namespace vartomel {

namespace {

constexpr std::uint8_t kEscape = 27;

// The line as typed becomes the upper-cased line and its two words.
void TakeCommandLine(Game& game) {
    CommandState& command = game.command;
    SetColours(game.display.screen, colour::kWhite, colour::kBlack);
    command.CommandLine = UpperCaseAscii(command.CommandLine);
    command.Verb = FirstWord(command.CommandLine);
    command.ObjectName = SecondWord(command.CommandLine);
}

void ReadCommandLine(Game& game) {
    TextScreen& screen = game.display.screen;
    CommandState& command = game.command;
    if (command.RepeatRequested) {
        // The last command is shown to be run again or edited. A line the
        // player changed and left with Enter runs as typed; otherwise (the
        // line as shown, or Escape) the stored words run again unchanged.
        const std::string shown =
            LowerCaseAscii(command.Verb) + " " + LowerCaseAscii(command.ObjectName);
        const std::string edited =
            EditLine(game.display, shown, colour::kMagenta, colour::kLightGrey);
        const std::string_view shownInEditor =
            std::string_view(shown).substr(0, kEditLineMaxLength);
        if (game.display.keys.LastKey == kEscape || edited == shownInEditor) return;
        command.CommandLine = edited;
    } else {
        DrawPromptPanel(screen);
        const char first = static_cast<char>(game.display.keys.LastKey);
        command.CommandLine = EditLine(game.display, std::string_view(&first, 1), colour::kMagenta,
                                       colour::kLightGrey);
    }
    TakeCommandLine(game);
}

void ShowRefusal(Display& display) {
    ShowPrompt(display, texts::kRefusal);
    WriteAt(display.screen, texts::kRefusalRemark, 52, 1, colour::kDarkGrey, colour::kLightGrey);
}

// One row of the command table: the verbs it takes (none: every verb of
// three or more characters), the action flag set just before its handler
// runs, whether the typed object name is resolved first, and the handler
// (none for END and EXIT, which the main loop acts on).
struct VerbRule {
    std::array<std::string_view, 2> verbs;
    bool CommandState::*flag;
    bool resolvesObject;
    void (*handler)(Game&);
};

const GameHandlers& H(const Game& game) {
    return *game.handlers;
}

constexpr VerbRule kVerbRules[] = {
    {{"S"}, nullptr, false, [](Game& g) { H(g).moveHero(g, 1); }},
    {{"J"}, nullptr, false, [](Game& g) { H(g).moveHero(g, 2); }},
    {{"V"}, nullptr, false, [](Game& g) { H(g).moveHero(g, 3); }},
    {{"Z"}, nullptr, false, [](Game& g) { H(g).moveHero(g, 4); }},
    {{"O"}, nullptr, false, [](Game& g) { H(g).lookAround(g); }},
    {{"SEB", "VEZ"},
     &CommandState::TakeFlag,
     true,
     [](Game& g) { H(g).takeItem(g, g.command.ResolvedItem); }},
    {{"PRO"},
     &CommandState::ExamineFlag,
     true,
     [](Game& g) { H(g).examineObject(g, g.command.ResolvedItem); }},
    {{"POU"},
     &CommandState::UseFlag,
     true,
     [](Game& g) { H(g).useItem(g, g.command.ResolvedItem); }},
    {{"POL", "ZAH"},
     &CommandState::DropFlag,
     true,
     [](Game& g) { H(g).dropItem(g, g.command.ResolvedItem); }},
    // The location's own verbs; the handler sets UseFlag when the location knows the verb.
    {{}, nullptr, false, [](Game& g) { H(g).tryLocationVerb(g); }},
    {{"SAVE"}, nullptr, false, FlushAndSavePosition},
    {{"LOAD"}, nullptr, false, [](Game& g) { H(g).loadPosition(g); }},
    {{"NEWGAME"}, nullptr, false, [](Game& g) { H(g).startNewGame(g, NewGameFrom::kBaseFiles); }},
    {{"HELP"}, nullptr, false, [](Game& g) { H(g).showHelp(g); }},
    {{"END"}, nullptr, false, nullptr},
    {{"EXIT"}, nullptr, false, nullptr},
};

bool Takes(const VerbRule& rule, const std::string& verb) {
    if (rule.verbs[0].empty()) return verb.size() > 2;
    for (const std::string_view v : rule.verbs)
        if (!v.empty() && v == verb) return true;
    return false;
}

// A verb the table knows by name and that sets no action flag: it is never refused.
bool IsPlainKnownVerb(const std::string& verb) {
    for (const VerbRule& rule : kVerbRules)
        if (!rule.verbs[0].empty() && rule.flag == nullptr && Takes(rule, verb)) return true;
    return false;
}

void ClearActionFlags(CommandState& command) {
    command.TakeFlag = false;
    command.ExamineFlag = false;
    command.DropFlag = false;
    command.UseFlag = false;
}

void RunVerbRules(Game& game) {
    CommandState& command = game.command;
    // Every rule is tried, whatever matched before it; each reads Verb as it
    // is at that moment, after the handlers before it have run.
    for (const VerbRule& rule : kVerbRules) {
        if (!Takes(rule, command.Verb)) continue;
        if (rule.flag != nullptr) command.*rule.flag = true;
        if (rule.resolvesObject) game.handlers->resolveObject(game);
        if (rule.handler != nullptr) rule.handler(game);
    }

    if (!IsPlainKnownVerb(command.Verb) && !command.TakeFlag && !command.ExamineFlag &&
        !command.UseFlag && !command.DropFlag)
        ShowRefusal(game.display);
}

}  // namespace

void DispatchCommand(Game& game) {
    ClearActionFlags(game.command);
    ReadCommandLine(game);
    RunVerbRules(game);
    game.command.RepeatRequested = false;
}

void RunCommandLine(Game& game, std::string_view line) {
    ClearActionFlags(game.command);
    game.command.CommandLine = std::string(line);
    TakeCommandLine(game);
    RunVerbRules(game);
}

}  // namespace vartomel

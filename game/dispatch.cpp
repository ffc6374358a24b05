#include "game/dispatch.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "commands/command_table.hpp"
#include "commands/player_words.hpp"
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
        DrawPromptPanel(screen, game.display.texts);
        const char first = static_cast<char>(game.display.keys.LastKey);
        command.CommandLine = EditLine(game.display, std::string_view(&first, 1), colour::kMagenta,
                                       colour::kLightGrey);
    }
    TakeCommandLine(game);
}

void ShowRefusal(Display& display) {
    ShowPrompt(display, display.texts[EngineText::kRefusal]);
    ShowRefusalRemark(display);
}

const GameHandlers& H(const Game& game) {
    return *game.handlers;
}

// What the dispatcher does for a kind of command: the action flag set just
// before its handler runs, whether the typed object name is resolved first,
// and the handler (none for END and EXIT, which the main loop acts on).
struct KindAction {
    bool CommandState::*flag;
    bool resolvesObject;
    void (*handler)(Game&, const CommandWords&);
};

constexpr KindAction ActionOf(CommandKind kind) {
    switch (kind) {
        case CommandKind::kMove:
            return {nullptr, false,
                    [](Game& g, const CommandWords& c) { H(g).moveHero(g, c.direction); }};
        case CommandKind::kLook:
            return {nullptr, false, [](Game& g, const CommandWords&) { H(g).lookAround(g); }};
        case CommandKind::kTake:
            return {&CommandState::TakeFlag, true,
                    [](Game& g, const CommandWords&) { H(g).takeItem(g, g.command.ResolvedItem); }};
        case CommandKind::kExamine:
            return {&CommandState::ExamineFlag, true, [](Game& g, const CommandWords&) {
                        H(g).examineObject(g, g.command.ResolvedItem);
                    }};
        case CommandKind::kUse:
            return {&CommandState::UseFlag, true,
                    [](Game& g, const CommandWords&) { H(g).useItem(g, g.command.ResolvedItem); }};
        case CommandKind::kDrop:
            return {&CommandState::DropFlag, true,
                    [](Game& g, const CommandWords&) { H(g).dropItem(g, g.command.ResolvedItem); }};
        case CommandKind::kLocationVerb:
            // The handler sets UseFlag when the location knows the verb.
            return {nullptr, false, [](Game& g, const CommandWords&) { H(g).tryLocationVerb(g); }};
        case CommandKind::kTakeBack:
            // A location that knows the verb has taken it already.
            return {nullptr, false, [](Game& g, const CommandWords&) {
                        if (!g.command.UseFlag) H(g).takeBack(g);
                    }};
        case CommandKind::kSave:
            return {nullptr, false, [](Game& g, const CommandWords&) { FlushAndSavePosition(g); }};
        case CommandKind::kLoad:
            return {nullptr, false, [](Game& g, const CommandWords&) { H(g).loadPosition(g); }};
        case CommandKind::kNewGame:
            return {nullptr, false, [](Game& g, const CommandWords&) {
                        g.world.history.Clear();
                        H(g).startNewGame(g, NewGameFrom::kBaseFiles);
                    }};
        case CommandKind::kHelp:
            return {nullptr, false, [](Game& g, const CommandWords&) { H(g).showHelp(g); }};
        case CommandKind::kEnd:
            return {nullptr, false, nullptr};
    }
    return {nullptr, false, nullptr};
}

// A verb the table knows by name and that sets no action flag: it is never refused.
bool IsPlainKnownVerb(const std::string& verb) {
    const std::optional<CommandWords> row = NamedCommand(verb);
    return row && ActionOf(row->kind).flag == nullptr;
}

void ClearActionFlags(CommandState& command) {
    command.TakeFlag = false;
    command.ExamineFlag = false;
    command.DropFlag = false;
    command.UseFlag = false;
}

void RunRows(Game& game) {
    CommandState& command = game.command;
    // Every rule is tried, whatever matched before it; each reads Verb as it
    // is at that moment, after the handlers before it have run.
    for (const CommandWords& row : kCommandTable) {
        if (!row.Names(command.Verb)) continue;
        const KindAction action = ActionOf(row.kind);
        if (action.flag != nullptr) command.*action.flag = true;
        if (action.resolvesObject) game.handlers->resolveObject(game);
        if (action.handler != nullptr) action.handler(game, row);
    }
}

// Nothing took the line: no plain verb of the table, no item verb, and no
// verb of the location (which sets UseFlag when it knows the verb).
bool NothingTookIt(const CommandState& command) {
    return !IsPlainKnownVerb(command.Verb) && !command.TakeFlag && !command.ExamineFlag &&
           !command.UseFlag && !command.DropFlag;
}

void RunVerbRules(Game& game) {
    CommandState& command = game.command;
    RunRows(game);
    if (!NothingTookIt(command)) return;
    // A line that would be refused is tried once more in the engine's words
    // (seber for SEB, jdi na sever for S). It ran no handler but the
    // location's verbs, which found nothing, so the rows start afresh.
    if (const std::optional<EngineWords> words = InEngineWords(command.CommandLine)) {
        command.Verb = words->verb;
        command.ObjectName = words->objectName;
        RunRows(game);
        if (!NothingTookIt(command)) return;
    }
    ShowRefusal(game.display);
}

// The rules, with what they change noted for ZPĚT under the line as the CPU
// panel names it: lower case, without the blanks at its end.
void RunNotedVerbRules(Game& game) {
    std::string line = LowerCaseAscii(game.command.CommandLine);
    line.erase(line.find_last_not_of(' ') + 1);
    game.world.history.BeginCommand(game.world, std::move(line));
    RunVerbRules(game);
    game.world.history.EndCommand(game.world);
}

}  // namespace

void DispatchCommand(Game& game) {
    ClearActionFlags(game.command);
    ReadCommandLine(game);
    RunNotedVerbRules(game);
    game.command.RepeatRequested = false;
}

void RunCommandLine(Game& game, std::string_view line) {
    ClearActionFlags(game.command);
    game.command.CommandLine = std::string(line);
    TakeCommandLine(game);
    RunNotedVerbRules(game);
}

}  // namespace vartomel

#pragma once
// Handlers that record which operation ran, with its argument and the action
// flags set at the time, so that tests can follow the dispatcher and the main
// loop without a world.

#include <string>
#include <vector>

#include "session/game.hpp"
#include "session/game_handlers.hpp"

namespace vartomel::testing {

struct RecordingHandlers {
    RecordingHandlers() {
        auto note = [this](std::string name) {
            return [this, name](Game& game) { calls.push_back(name + Flags(game)); };
        };
        auto noteArg = [this](std::string name) {
            return [this, name](Game& game, auto arg) {
                calls.push_back(name + "(" + std::to_string(arg) + ")" + Flags(game));
            };
        };
        handlers.moveHero = noteArg("MoveHero");
        handlers.lookAround = note("LookAround");
        handlers.resolveObject = [this](Game& game) {
            calls.push_back("ResolveObject" + Flags(game));
            game.command.ResolvedItem = resolvedItem;
        };
        handlers.takeItem = noteArg("TakeItem");
        handlers.examineObject = noteArg("ExamineObject");
        handlers.useItem = noteArg("UseItem");
        handlers.dropItem = noteArg("DropItem");
        handlers.tryLocationVerb = [this](Game& game) {
            calls.push_back("TryLocationVerb" + Flags(game));
            if (locationKnowsVerb) game.command.UseFlag = true;
        };
        handlers.takeBack = note("TakeBack");
        handlers.flushLocationAndHero = note("FlushLocationAndHero");
        handlers.savePosition = note("SavePosition");
        handlers.loadPosition = note("LoadPosition");
        handlers.startNewGame = [this](Game& game, NewGameFrom from) {
            calls.push_back(std::string(from == NewGameFrom::kLoadedPosition ? "StartNewGame(load)"
                                                                             : "StartNewGame") +
                            Flags(game));
        };
        handlers.showHelp = note("ShowHelp");
        handlers.drawVisiblePanel = noteArg("DrawVisiblePanel");
        handlers.drawInventoryPanel = noteArg("DrawInventoryPanel");
    }

    // Each word brings its own leading space, so a call without flags leaves the bare name.
    static std::string Flags(const Game& game) {
        std::string flags;
        if (game.command.TakeFlag) flags += " take";
        if (game.command.ExamineFlag) flags += " examine";
        if (game.command.UseFlag) flags += " use";
        if (game.command.DropFlag) flags += " drop";
        return flags;
    }

    GameHandlers handlers;
    std::vector<std::string> calls;
    ItemNumber resolvedItem = 0;
    bool locationKnowsVerb = false;
};

}  // namespace vartomel::testing

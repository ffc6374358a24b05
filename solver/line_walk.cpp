#include "solver/line_walk.hpp"

#include <algorithm>

#include "platform/cp852.hpp"

namespace vartomel {

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The name of the command at index i of a line, for a fault.
std::string CommandAt(const CommandList& line, std::size_t i) {
    return "command " + std::to_string(i + 1) + " (" + Quoted(line[i]) + ")";
}

const char* EndName(CommandEnd end) {
    switch (end) {
        case CommandEnd::kGoesOn:
            return "the game went on";
        case CommandEnd::kDeath:
            return "the hero died";
        case CommandEnd::kEnding:
            return "the ending was reached";
        case CommandEnd::kError:
            return "a runtime error ended the game";
    }
    return "";
}

enum class Claim { kWins, kLoses, kKills, kFails };

// What is wrong with the line against its claim; empty when nothing is.
std::string ClaimFault(const WorldFiles& world, const PositionGraph& graph, const CommandList& line,
                       Claim claim, const std::string& said) {
    if (line.empty()) return "it has no command";
    LineReplay game(world);
    const WalkedLine walked = WalkLine(game, graph, line);
    if (!walked.fault.empty()) return walked.fault;
    const CommandEnd wanted = claim == Claim::kWins    ? CommandEnd::kEnding
                              : claim == Claim::kLoses ? CommandEnd::kGoesOn
                              : claim == Claim::kKills ? CommandEnd::kDeath
                                                       : CommandEnd::kError;
    if (walked.run != line.size() || walked.last.end != wanted)
        return "after " + CommandAt(line, walked.run - 1) + " " + EndName(walked.last.end);
    // The position the last command was typed in.
    const std::uint32_t before = walked.positions[line.size() - 1];
    switch (claim) {
        case Claim::kWins:
            if (!graph.After(before).ending)
                return "the search does not list the ending after its last command";
            break;
        case Claim::kLoses:
            if (!graph.CanWin(before))
                return "the game could no longer be won before its last command already";
            if (graph.CanWin(walked.positions.back()))
                return "the search holds the position after it as one that can still be won";
            break;
        case Claim::kKills:
            if (!graph.After(before).fatal)
                return "the search lists no death after its last command";
            if (Cp852ToUtf8(walked.last.lastMessage) != said)
                return "the death text begins \"" + Cp852ToUtf8(walked.last.lastMessage) +
                       "\", not \"" + said + "\"";
            break;
        case Claim::kFails:
            if (!graph.After(before).fatal)
                return "the search lists no runtime error after its last command";
            if (walked.last.error != said)
                return "the error is \"" + walked.last.error + "\", not \"" + said + "\"";
            break;
    }
    return {};
}

}  // namespace

WalkedLine WalkLine(LineReplay& game, const PositionGraph& graph, const CommandList& line) {
    WalkedLine walked;
    if (graph.Count() == 0 || graph.KeyOf(game.Game()) != graph.Key(0)) {
        walked.fault = "a new game is not the position the search began with";
        return walked;
    }
    walked.positions.push_back(0);
    for (const std::string& command : line) {
        walked.last = game.Run(command);
        ++walked.run;
        if (walked.last.end != CommandEnd::kGoesOn) return walked;
        const std::uint32_t here = walked.positions.back();
        const std::vector<std::uint8_t> key = graph.KeyOf(game.Game());
        if (key == graph.Key(here)) {
            walked.positions.push_back(here);
            continue;
        }
        const PositionSteps after = graph.After(here);
        const auto next = std::find_if(after.to.begin(), after.to.end(),
                                       [&](std::uint32_t to) { return graph.Key(to) == key; });
        if (next == after.to.end()) {
            walked.beyond = !graph.Explored(here);
            walked.fault =
                "after " + CommandAt(line, walked.run - 1) + " the game is in " +
                (graph.Explored(here) ? "a position the search does not list after the one before"
                                      : "a position beyond what the search explored");
            return walked;
        }
        walked.positions.push_back(*next);
    }
    return walked;
}

std::vector<std::string> ReportedLineFaults(const WorldFiles& world, const PositionGraph& graph,
                                            const SolveResult& result) {
    std::vector<std::string> faults;
    const auto check = [&](const std::string& what, const CommandList& line, Claim claim,
                           const std::string& said = {}) {
        const std::string fault = ClaimFault(world, graph, line, claim, said);
        if (!fault.empty())
            faults.push_back(what + " (" + LineText(line) + ") does not replay: " + fault);
    };
    if (result.winnable) check("the winning line", result.winning, Claim::kWins);
    for (const DeadEnd& dead : result.deadEnds)
        check("the dead end " + Quoted(dead.command) + " in " + dead.location, dead.commands,
              Claim::kLoses);
    for (const FatalCommand& death : result.deaths)
        check("the death " + Quoted(death.command) + " in " + death.location, death.commands,
              Claim::kKills, death.text);
    for (const FatalCommand& failure : result.failures)
        check("the runtime error " + Quoted(failure.command) + " in " + failure.location,
              failure.commands, Claim::kFails, failure.error);
    return faults;
}

}  // namespace vartomel

#include "solver/solve_verify.hpp"

#include <algorithm>
#include <optional>
#include <set>

#include "commands/command_table.hpp"
#include "game/command_words.hpp"
#include "platform/cp852.hpp"
#include "screen/toolkit.hpp"
#include "solver/line_replay.hpp"
#include "solver/line_walk.hpp"
#include "solver/player_commands.hpp"
#include "solver/record_bytes.hpp"
#include "world/text_block.hpp"

namespace vartomel {

namespace {

// Detours tried before a position is verified by its first line alone.
constexpr std::size_t kDetourTries = 8;

// splitmix64: the same numbers from the same seed on every machine.
std::uint64_t Draw(std::uint64_t& seed) {
    std::uint64_t z = (seed += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::size_t Below(std::size_t bound, std::uint64_t& seed) {
    return bound == 0 ? 0 : static_cast<std::size_t>(Draw(seed) % bound);
}

// The word a command of this kind is typed with, in lower case.
std::string WordOf(CommandKind kind) {
    for (const CommandWords& row : kCommandTable)
        if (row.kind == kind) return LowerCaseAscii(row.Word());
    return {};
}

// The command that undoes this one when anything does: the move back, the
// drop of what was taken, the take of what was dropped.
std::optional<std::string> Reverse(const std::string& command) {
    const std::string_view typed = command;
    const std::optional<CommandWords> row = NamedCommand(UpperCaseAscii(FirstWord(typed)));
    if (!row) return std::nullopt;
    const std::string rest =
        typed.find(' ') == std::string_view::npos ? "" : std::string(typed.substr(typed.find(' ')));
    switch (row->kind) {
        case CommandKind::kMove:
            // North and south, east and west: 1 and 2, 3 and 4.
            return LowerCaseAscii(
                MoveCommand(row->direction % 2 == 1 ? row->direction + 1 : row->direction - 1)
                    .Word());
        case CommandKind::kTake:
            return WordOf(CommandKind::kDrop) + rest;
        case CommandKind::kDrop:
            return WordOf(CommandKind::kTake) + rest;
        default:
            return std::nullopt;
    }
}

// Every command worth trying in the game's position: the solver's commands
// with every name under every item verb, and the look.
std::vector<std::string> AllCommands(LineReplay& game) {
    std::vector<std::string> commands = CommandsAt(game.Game().GameState(), false);
    for (std::string& command : commands) command = Cp852ToUtf8(command);
    commands.push_back(WordOf(CommandKind::kLook));
    std::sort(commands.begin(), commands.end());
    commands.erase(std::unique(commands.begin(), commands.end()), commands.end());
    return commands;
}

CommandList Joined(const CommandList& a, const CommandList& b) {
    CommandList line = a;
    line.insert(line.end(), b.begin(), b.end());
    return line;
}

std::vector<std::uint8_t> StagesNow(LineReplay& game) {
    const auto bytes = BytesOf(game.Game().GameState().world.items);
    return {bytes.begin(), bytes.end()};
}

// What one command did from a member.
struct Tried {
    CommandEnd end;
    std::string messages;
    std::vector<std::uint8_t> key, exact;  // of the class and the position, when the game went on
};

// Whether the command, typed again from where the game is, ends the game
// (a death or a runtime error) before it leaves the class: as a try that
// counts towards a death does, at most two groups of staged texts on.
bool EndsWhenTypedAgain(LineReplay& game, const PositionGraph& graph, const std::string& command,
                        const std::vector<std::uint8_t>& keyHere, VerifyReport& report) {
    for (int tries = 0; tries < kStagedUseGroup + kStagedExamineGroup; ++tries) {
        const CommandEnd end = game.Run(command).end;
        ++report.commands;
        if (end == CommandEnd::kDeath || end == CommandEnd::kError) return true;
        if (end != CommandEnd::kGoesOn || graph.KeyOf(game.Game()) != keyHere) return false;
    }
    return false;
}

}  // namespace

CommandList DetouredLine(const WorldFiles& world, const PositionGraph& graph,
                         std::uint32_t position, std::uint64_t& seed) {
    const CommandList first = graph.LineTo(position);
    LineReplay game(world);
    const std::size_t at = Below(first.size() + 1, seed);
    const CommandList before(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(at));
    const CommandList after(first.begin() + static_cast<std::ptrdiff_t>(at), first.end());
    if (game.RunAll(before).end != CommandEnd::kGoesOn) return {};
    // Back to the same exact position, so that the rest of the line leads to
    // the same member as the first line does.
    const std::vector<std::uint8_t> key = graph.MemberKeyOf(game.Game());
    std::vector<std::string> commands = AllCommands(game);
    for (std::size_t i = commands.size(); i > 1; --i)
        std::swap(commands[i - 1], commands[Below(i, seed)]);
    std::size_t tries = 0;
    for (const std::string& command : commands) {
        std::vector<CommandList> detours = {{command}};
        if (const auto back = Reverse(command)) detours.push_back({command, *back});
        for (const CommandList& detour : detours) {
            if (++tries > kDetourTries) return {};
            // Only a detour through positions the search explored can be
            // followed along them.
            game.Restart();
            const CommandList line = Joined(before, detour);
            const WalkedLine walked = WalkLine(game, graph, line);
            if (walked.fault.empty() && walked.run == line.size() &&
                walked.last.end == CommandEnd::kGoesOn && graph.MemberKeyOf(game.Game()) == key)
                return Joined(line, after);
        }
    }
    return {};
}

void VerifyPosition(const WorldFiles& world, const PositionGraph& graph, std::uint32_t position,
                    const std::vector<ClassMember>& members, VerifyReport& report) {
    ++report.positions;
    const std::string named =
        "position " + std::to_string(position) + " (" + LineText(graph.LineTo(position)) + ")";
    const auto fault = [&](const std::string& what) {
        report.faults.push_back(named + ": " + what);
    };

    // The members that lead to the position, with their exact positions,
    // stage counters and the commands tried from each.
    struct Walked {
        const ClassMember* member;
        std::vector<std::uint8_t> exact, stages;
        std::vector<std::string> commands;
        std::size_t like;  // the first walked member of the same exact position
    };
    std::vector<Walked> walked;
    // Whether every member the search tried the commands from was walked, so
    // that every position it lists after this one must be met.
    bool whole = true;
    LineReplay game(world);
    for (const ClassMember& member : members) {
        game.Restart();
        const WalkedLine walk = WalkLine(game, graph, member.line);
        if (walk.beyond) {
            // Through a position the search did not explore: nothing to check.
            whole = false;
            continue;
        }
        if (!walk.fault.empty() || walk.run != member.line.size() ||
            walk.last.end != CommandEnd::kGoesOn || walk.positions.back() != position) {
            fault("the line " + LineText(member.line) + " does not lead to it" +
                  (walk.fault.empty() ? "" : ": " + walk.fault));
            whole = false;
            continue;
        }
        ++report.members;
        Walked& w = walked.emplace_back(
            Walked{&member, graph.MemberKeyOf(game.Game()), StagesNow(game), {}, walked.size()});
        w.commands = member.only.empty() ? AllCommands(game) : member.only;
        for (std::size_t m = 0; m + 1 < walked.size(); ++m)
            if (walked[m].exact == w.exact && walked[m].member->only == member.only) {
                w.like = m;
                if (walked[m].commands != w.commands)
                    fault("the line " + LineText(member.line) +
                          " finds other commands to try there");
                break;
            }
    }
    if (walked.empty()) return;
    if (graph.Explored(position))
        for (const ClassMember& tried : graph.Members(position))
            if (std::none_of(walked.begin(), walked.end(), [&](const Walked& w) {
                    return w.member->line == tried.line && w.member->only == tried.only;
                }))
                whole = false;

    const PositionSteps steps = graph.After(position);
    std::vector<std::vector<std::uint8_t>> keysAfter;
    for (const std::uint32_t to : steps.to) keysAfter.push_back(graph.Key(to));
    std::vector<bool> met(steps.to.size(), false);
    bool endingMet = false, fatalMet = false;
    const std::vector<std::uint8_t> keyHere = graph.Key(position);

    // What each command did from each member, kept for the members of the
    // same exact position to compare with.
    std::vector<std::vector<Tried>> done(walked.size());
    for (std::size_t m = 0; m < walked.size(); ++m) {
        const Walked& w = walked[m];
        for (std::size_t c = 0; c < w.commands.size(); ++c) {
            const std::string& command = w.commands[c];
            game.Restart();
            game.RunAll(w.member->line);
            Tried tried{game.Run(command).end, game.Messages(), {}, {}};
            ++report.commands;
            if (tried.end == CommandEnd::kGoesOn) {
                tried.key = graph.KeyOf(game.Game());
                tried.exact = graph.MemberKeyOf(game.Game());
            }
            done[m].push_back(tried);
            if (w.like != m) {
                // The same exact position: the same command does the same.
                const Tried& first = done[w.like][c];
                const std::string which =
                    "after \"" + command + "\" the line " + LineText(w.member->line) + " ";
                if (tried.end != first.end)
                    fault(which + "ends otherwise than the first");
                else if (tried.exact != first.exact)
                    fault(which + "is in another position than the first");
                else if (w.stages == walked[w.like].stages && tried.messages != first.messages)
                    fault(which + "shows other messages than the first");
            }
            if (!graph.Explored(position)) continue;
            // What the search recorded.
            const std::string which =
                "after \"" + command + "\" from " + LineText(w.member->line) + " ";
            switch (tried.end) {
                case CommandEnd::kGoesOn: {
                    if (tried.key == keyHere) {
                        // A try that counts towards a death stays in the
                        // class (solver/stage_slicing.hpp): typed again, it
                        // ends the game as the search found.
                        if (steps.fatal && !fatalMet && tried.exact != w.exact)
                            fatalMet = EndsWhenTypedAgain(game, graph, command, keyHere, report);
                        break;
                    }
                    const auto found = std::find(keysAfter.begin(), keysAfter.end(), tried.key);
                    if (found == keysAfter.end())
                        fault(which +
                              "the game is in a position the search does not list after it");
                    else
                        met[static_cast<std::size_t>(found - keysAfter.begin())] = true;
                    break;
                }
                case CommandEnd::kEnding:
                    endingMet = true;
                    if (!steps.ending)
                        fault(which + "the ending is reached, which the search missed");
                    break;
                case CommandEnd::kDeath:
                case CommandEnd::kError:
                    fatalMet = true;
                    if (!steps.fatal) fault(which + "the game ends, which the search missed");
                    break;
            }
        }
    }
    if (!graph.Explored(position) || !whole) return;
    for (std::size_t i = 0; i < met.size(); ++i)
        if (!met[i])
            fault("no command leads to position " + std::to_string(steps.to[i]) +
                  ", which the search lists after it");
    if (steps.ending && !endingMet) fault("no command reaches the ending the search lists");
    if (steps.fatal && !fatalMet) fault("no command ends the game as the search lists");
}

VerifyReport VerifyPositions(const WorldFiles& world, const PositionGraph& graph,
                             const VerifyOptions& options) {
    VerifyReport report;
    std::vector<std::uint32_t> explored;
    for (std::uint32_t s = 0; s < graph.Count(); ++s)
        if (graph.Explored(s)) explored.push_back(s);
    std::uint64_t seed = options.seed;
    // A draw of distinct positions: the first `positions` of a shuffle.
    const std::size_t count = std::min(options.positions, explored.size());
    for (std::size_t i = 0; i < count; ++i) {
        std::swap(explored[i], explored[i + Below(explored.size() - i, seed)]);
        const std::uint32_t position = explored[i];
        std::vector<ClassMember> members = graph.Members(position);
        if (CommandList other = DetouredLine(world, graph, position, seed); !other.empty())
            members.push_back({std::move(other), {}});
        VerifyPosition(world, graph, position, members, report);
    }
    return report;
}

std::string VerifySummary(const VerifyReport& report) {
    const auto counted = [](std::size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    return "verify: " + counted(report.positions, "position", "positions") + ", " +
           counted(report.members, "line", "lines") + " to them, " +
           counted(report.commands, "command", "commands") + " replayed, " +
           (report.faults.empty() ? std::string("no fault")
                                  : counted(report.faults.size(), "fault", "faults"));
}

}  // namespace vartomel

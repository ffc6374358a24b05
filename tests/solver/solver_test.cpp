// The solver on small worlds whose answers are known: the shortest way out,
// a dead end, an unwinnable world, content nothing reaches, a budget too
// small; that the same position reached two ways behaves the same; and that
// the winning line of play is one the headless player plays to the ending.

#include "solver/solver.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "commands/command_table.hpp"
#include "compile/world_compiler.hpp"
#include "game/command_words.hpp"
#include "platform/cp852.hpp"
#include "screen/toolkit.hpp"
#include "solver/player_commands.hpp"
#include "solver/solver_game.hpp"
#include "source/source_file.hpp"
#include "source/source_reader.hpp"
#include "tests/support/signalled_tool.hpp"
#include "tests/support/source_folder.hpp"
#include "tool/solve_verb.hpp"

namespace vartomel {
namespace {

using testing::ReadText;
using testing::RunTool;
using testing::SourceFolder;
using testing::TempDir;

// The candle is needed in the dark cave before the way out. Four commands.
constexpr const char* kCandleWorld = R"(intro: Jsi u vchodu.
ending: Venku.
locations:
  entrance:
    description: Vchod.
    exits: {east: corridor}
    items: [candle]
  corridor:
    description: Chodba.
    exits: {west: entrance, east: cave}
  cave:
    description: Jeskyně.
    exits: {west: corridor, south: out}
    dangers:
      - {needs: candle, death: Ve tmě jsi spadl do propasti., sudden: true}
items:
  candle:
    name: Svíčka
    take: Vzal jsi svíčku.
    staged_use:
      - Svíčka hoří.
)";

// The bridge can be crossed one way only: without the candle the game is lost.
constexpr const char* kBridgeWorld = R"(intro: Jsi na břehu.
ending: Venku.
locations:
  shore:
    description: Břeh.
    exits: {east: bridge}
    items: [candle]
  bridge:
    description: Most se za tebou zřítil.
    exits: {east: cave}
  cave:
    description: Jeskyně.
    exits: {west: bridge, south: out}
    dangers:
      - {needs: candle, death: Ve tmě jsi spadl do propasti., sudden: true}
items:
  candle:
    name: Svíčka
    take: Vzal jsi svíčku.
    staged_use:
      - Svíčka hoří.
)";

// The key that the gate needs lies nowhere.
constexpr const char* kLockedWorld = R"(intro: Jsi v síni.
ending: Venku.
locations:
  hall:
    description: Síň.
    exits: {north: gate}
    items: [stone]
  gate:
    description: Brána.
    exits: {south: hall, north: out}
    dangers:
      - {needs: key, death: Strážný tě probodl.}
items:
  stone: {name: Kámen, take: Vzal jsi kámen.}
  key: {name: Klíč}
)";

// An attic no exit leads to, and a book whose special use text no place shows.
constexpr const char* kAtticWorld = R"(intro: Jsi v pokoji.
ending: Venku.
locations:
  room:
    description: Pokoj.
    exits: {south: out}
    items: [book]
  attic:
    description: Půda.
items:
  book:
    name: Kniha
    take: Vzal jsi knihu.
    examine: Stará kniha.
    special_use: Čteš si.
    staged_use:
      - Tady se číst nedá.
)";

// A lever whose use rebuilds the hall, and a take trigger for a ghost that
// lies nowhere: it never fires, though the hero stands where it is.
constexpr const char* kLeverWorld = R"(intro: Síň.
ending: Venku.
locations:
  hall:
    description: Síň.
    exits: {south: out}
    items: [lever]
    usable: [lever]
    use_triggers:
      - {item: lever, target: hall, template: hall_lit}
    take_triggers:
      - {item: ghost, target: hall, template: hall_lit}
  hall_lit:
    template: true
    description: Síň svítí.
    exits: {south: out}
items:
  lever: {name: Páka, takeable: false, special_use: Cvak.}
  ghost: {name: Duch}
)";

// Six stones to carry about four rooms and no way out: far more positions
// than a small budget.
constexpr const char* kQuarryWorld = R"(intro: Lom.
locations:
  a: {description: A, exits: {east: b}, items: [s1, s2, s3, s4, s5, s6]}
  b: {description: B, exits: {west: a, east: c}}
  c: {description: C, exits: {west: b, east: d}}
  d: {description: D, exits: {west: c}}
items:
  s1: {name: Jedna}
  s2: {name: Dva}
  s3: {name: Tři}
  s4: {name: Čtyři}
  s5: {name: Pět}
  s6: {name: Šest}
)";

// A knife whose three use texts only change with each try, and a well whose
// third look kills: only the well's stages tell positions apart.
constexpr const char* kWorkshopWorld = R"(intro: Dílna.
ending: Venku.
locations:
  shop:
    description: Dílna.
    exits: {south: out}
    items: [knife, well]
items:
  knife:
    name: Nůž
    takeable: false
    staged_use:
      - Nůž řeže.
      - Nůž se leskne.
      - Nůž je tupý.
  well:
    name: Studna
    takeable: false
    staged_examine:
      - Dole je voda.
      - Kámen se pohnul.
      - Nahnul ses moc.
    kills: [examine]
    death:
      examine: Spadl jsi do studny.
)";

CompiledWorld Compiled(const char* yaml) {
    MessageLog log;
    CompiledWorld compiled = CompileWorld(ReadWorldYaml(SourceFile("world.yaml", yaml), log), log);
    EXPECT_FALSE(log.HasErrors()) << log.Report();
    return compiled;
}

SolveResult Solved(const char* yaml, SolveOptions options = {}) {
    const CompiledWorld compiled = Compiled(yaml);
    options.verifyStates = true;
    return Solve(compiled.files,
                 {compiled.locationIds, compiled.itemIds, compiled.creatureIds, compiled.templates},
                 options);
}

TEST(Solver, FindsTheShortestWayOutAndTheDeaths) {
    const SolveResult result = Solved(kCandleWorld);
    EXPECT_TRUE(result.winnable);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.winning, (CommandList{"seb svíčka", "v", "v", "j"}));
    EXPECT_TRUE(result.deadEnds.empty());
    ASSERT_EQ(result.deaths.size(), 1u);
    EXPECT_EQ(result.deaths[0].location, "corridor");
    EXPECT_EQ(result.deaths[0].command, "v");
    EXPECT_EQ(result.deaths[0].commands, (CommandList{"v", "v"}));
    EXPECT_EQ(result.deaths[0].text, "Ve tmě jsi spadl do propasti.");
    EXPECT_TRUE(result.unreachable.Empty()) << result.unreachable.texts.size();
    EXPECT_TRUE(result.failures.empty());
}

TEST(Solver, FindsTheDeadEndOfAOneWayBridge) {
    const SolveResult result = Solved(kBridgeWorld);
    EXPECT_TRUE(result.winnable);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.winning, (CommandList{"seb svíčka", "v", "v", "j"}));
    ASSERT_EQ(result.deadEnds.size(), 1u);
    EXPECT_EQ(result.deadEnds[0].location, "shore");
    EXPECT_EQ(result.deadEnds[0].command, "v");
    EXPECT_EQ(result.deadEnds[0].commands, (CommandList{"v"}));
    EXPECT_EQ(result.deadEnds[0].states, 1u);
}

TEST(Solver, ReportsAWorldThatCannotBeWon) {
    const SolveResult result = Solved(kLockedWorld);
    EXPECT_FALSE(result.winnable);
    EXPECT_TRUE(result.complete);
    EXPECT_TRUE(result.winning.empty());
    // Lost from the start: no command is to blame.
    EXPECT_TRUE(result.deadEnds.empty());
    EXPECT_EQ(result.unreachable.items, (std::vector<std::string>{"key"}));
    EXPECT_NE(std::ranges::find(result.unreachable.texts, "ending"),
              result.unreachable.texts.end());
}

TEST(Solver, ListsWhatNoLineOfPlayReachesOrShows) {
    const SolveResult result = Solved(kAtticWorld);
    EXPECT_TRUE(result.winnable);
    EXPECT_EQ(result.winning, (CommandList{"j"}));
    EXPECT_EQ(result.unreachable.locations, (std::vector<std::string>{"attic"}));
    EXPECT_EQ(result.unreachable.texts, (std::vector<std::string>{"item book: special use text"}));
    EXPECT_TRUE(result.unreachable.items.empty());
}

TEST(Solver, ATriggerCountsWhenItFires) {
    const SolveResult result = Solved(kLeverWorld);
    EXPECT_EQ(result.unreachable.triggers, (std::vector<std::string>{"hall: take_triggers 1"}));
    EXPECT_EQ(result.unreachable.items, (std::vector<std::string>{"ghost"}));
    EXPECT_EQ(result.states, 2u);
}

TEST(Solver, StagesThatOnlyChooseATextTellNoPositionsApart) {
    const SolveResult result = Solved(kWorkshopWorld);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.winning, (CommandList{"j"}));
    // The knife's stages are one position, and so are the well's (the third
    // look kills), whose death is found by looking on; held apart, the
    // well's are three.
    EXPECT_EQ(result.states, 1u);
    ASSERT_EQ(result.deaths.size(), 1u);
    EXPECT_EQ(result.deaths[0].commands, (CommandList{"pro studna", "pro studna", "pro studna"}));
    SolveOptions apart;
    apart.killingStagesRideAlong = false;
    const SolveResult held = Solved(kWorkshopWorld, apart);
    EXPECT_EQ(held.states, 3u);
    ASSERT_EQ(held.deaths.size(), 1u);
    EXPECT_EQ(held.deaths[0].commands, result.deaths[0].commands);
    // Each of the knife's texts is shown by using it again.
    EXPECT_TRUE(result.unreachable.texts.empty()) << result.unreachable.texts.front();
}

TEST(Solver, StopsAtTheBudget) {
    SolveOptions options;
    options.maxStates = 200;
    // Held by zones the quarry's positions are few: every stone is carried or not.
    options.zones = false;
    const SolveResult result = Solved(kQuarryWorld, options);
    EXPECT_FALSE(result.complete);
    EXPECT_FALSE(result.winnable);
    EXPECT_LE(result.states, 200u);
    EXPECT_GT(result.states, 100u);
    // Not explored is not lost.
    EXPECT_TRUE(result.deadEnds.empty());
}

TEST(Solver, GamesSideBySideFindWhatOneFinds) {
    SolveOptions cut;
    cut.maxStates = 300;
    for (const auto& [yaml, budget] :
         {std::pair{kBridgeWorld, SolveOptions{}}, std::pair{kAtticWorld, SolveOptions{}},
          std::pair{kQuarryWorld, cut}}) {
        SolveOptions three = budget;
        three.jobs = 3;
        const SolveResult one = Solved(yaml, budget), many = Solved(yaml, three);
        EXPECT_EQ(many.states, one.states);
        EXPECT_EQ(many.complete, one.complete);
        EXPECT_EQ(many.winning, one.winning);
        EXPECT_EQ(many.commandsRun, one.commandsRun);
        EXPECT_EQ(many.provedLost, one.provedLost);
        ASSERT_EQ(many.deadEnds.size(), one.deadEnds.size());
        for (std::size_t i = 0; i < one.deadEnds.size(); ++i)
            EXPECT_EQ(many.deadEnds[i].commands, one.deadEnds[i].commands);
        EXPECT_EQ(many.unreachable.texts, one.unreachable.texts);
        EXPECT_EQ(many.unreachable.locations, one.unreachable.locations);
        EXPECT_EQ(many.deaths.size(), one.deaths.size());
    }
}

// Everything one command shows, as messages, and how it ended.
class Messages final : public MessageSink {
  public:
    void Message(std::span<const std::string> lines) override {
        for (const std::string& line : lines) text += line + "\n";
        text += "--\n";
    }
    std::string text;
};

struct Played {
    std::string messages;
    CommandEnd end;
    std::vector<std::uint8_t> position;
};

Played Play(const WorldFiles& world, const std::vector<std::string>& commands,
            const std::string& last) {
    Messages messages;
    SolverGame game(world, &messages);
    for (const std::string& command : commands) game.Run(Utf8ToCp852(command));
    messages.text.clear();
    const CommandOutcome outcome = game.Run(last);
    return {messages.text, outcome.end, game.PositionBytes()};
}

TEST(Solver, EveryCommandItTypesIsTakenByTheDispatchersRowOfTheKindItMeans) {
    // Four exits, an item to take, examine, use and drop, and a verb of the place.
    const CompiledWorld compiled = Compiled(R"(intro: Kříž.
locations:
  cross:
    description: Kříž cest.
    exits: {north: cross, south: cross, east: cross, west: cross}
    items: [drum]
    verbs:
      - {name: TANCUJ, item: drum}
items:
  drum: {name: Buben}
)");
    Messages ignored;
    SolverGame game(compiled.files, &ignored);
    game.Run("seb buben");
    const std::vector<std::string> lines = CommandsAt(game.GameState(), false);
    for (const std::string& line : lines) {
        const std::optional<CommandWords> row = NamedCommand(UpperCaseAscii(FirstWord(line)));
        if (!row) {
            EXPECT_EQ(line, "tancuj");  // the place's own verb
            continue;
        }
        EXPECT_TRUE(row->kind == CommandKind::kMove || row->IsItemVerb()) << line;
    }
    // Every move and item verb of the table is typed, by its first word.
    for (const CommandWords& row : kCommandTable) {
        if (row.kind != CommandKind::kMove && !row.IsItemVerb()) continue;
        const std::string word = LowerCaseAscii(row.Word());
        const std::string typed = row.kind == CommandKind::kMove ? word : word + " buben";
        EXPECT_NE(std::ranges::find(lines, typed), lines.end()) << typed;
    }
}

TEST(Solver, ItsGamesNoteNothingToTakeBackAndTypeZpetOnlyAsAPlacesOwnVerb) {
    const CompiledWorld compiled = Compiled(R"(intro: Síň.
locations:
  hall:
    description: Síň.
    exits: {north: steps}
  steps:
    description: Schody.
    exits: {south: hall}
    verbs:
      - {name: ZPĚT, item: door}
items:
  door: {name: Dveře, takeable: false, special_use: Zavřeno.}
)");
    Messages ignored;
    SolverGame game(compiled.files, &ignored);
    const auto typesZpet = [&] {
        const std::vector<std::string> lines = CommandsAt(game.GameState(), false);
        return std::ranges::any_of(lines, [](const std::string& line) {
            return NamedCommand(UpperCaseAscii(FirstWord(line))).has_value() &&
                   NamedCommand(UpperCaseAscii(FirstWord(line)))->kind == CommandKind::kTakeBack;
        });
    };
    EXPECT_FALSE(typesZpet());  // the game's own ZPĚT is no command of the solver
    game.Run("s");
    EXPECT_TRUE(typesZpet());  // the place's own verb is
    game.Run("j");
    // Nothing was noted, so ZPĚT takes nothing back and the position stays.
    const std::vector<std::uint8_t> position = game.PositionBytes();
    game.Run("zpet");
    EXPECT_TRUE(game.PositionBytes() == position);
    EXPECT_EQ(game.GameState().world.history.Depth(), 0u);
}

TEST(Solver, ItsGameTellsTheCommandsThatRebuiltALocation) {
    // The lever rebuilds the hall once: the lit hall has no triggers. A look
    // and a take that names no trigger rebuild nothing.
    const CompiledWorld compiled = Compiled(kLeverWorld);
    Messages ignored;
    SolverGame game(compiled.files, &ignored);
    struct Case {
        const char* line;
        bool rebuilt;
    };
    for (const Case c : {Case{"o", false}, Case{"pou páka", true}, Case{"seb páka", false},
                         Case{"pou páka", false}, Case{"o", false}}) {
        game.Run(Utf8ToCp852(c.line));
        EXPECT_EQ(game.TransformedLocations(), c.rebuilt) << c.line;
    }
}

TEST(Solver, APositionReachedTwoWaysBehavesTheSameForEveryCommand) {
    // The candle taken at once, or after a walk there and back; with an
    // examination in between, whose only trace is the message shown.
    const CompiledWorld compiled = Compiled(kCandleWorld);
    const std::vector<std::string> first = {"seb svíčka", "v"};
    const std::vector<std::string> second = {"v", "pro svíčka", "z", "o", "seb svíčka", "v"};
    Messages ignored;
    SolverGame a(compiled.files, &ignored), b(compiled.files, &ignored);
    for (const std::string& command : first) a.Run(Utf8ToCp852(command));
    for (const std::string& command : second) b.Run(Utf8ToCp852(command));
    ASSERT_EQ(a.PositionBytes(), b.PositionBytes());

    // Every command the solver could try here, the moves without an exit too.
    std::vector<std::string> commands = {"s", "j", "o"};
    for (const std::string& command : CommandsAt(a.GameState(), false)) commands.push_back(command);
    ASSERT_EQ(commands.size(), 9u);
    for (const std::string& command : commands) {
        const Played one = Play(compiled.files, first, command);
        const Played two = Play(compiled.files, second, command);
        EXPECT_EQ(one.messages, two.messages) << Cp852ToUtf8(command);
        EXPECT_EQ(one.end, two.end) << Cp852ToUtf8(command);
        EXPECT_TRUE(one.position == two.position) << Cp852ToUtf8(command);
    }
}

// The binary, stopped by a signal in a search far from its end: it tells
// what it found, leaves no scratch folder behind and ends by that signal.
TEST(SolveVerb, ASignalStopsTheSearchWithoutLeavingItsScratchFolders) {
    const SourceFolder source(kQuarryWorld);
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const TempDir temporary;
        const testing::SignalledRun run =
            testing::RunToolUntilSignalled({"solve", source.Source().string(), "--jobs", "2",
                                            "--max-states", "1000000000", "--seconds", "1000"},
                                           temporary, "vartomel-solve-", 2, signal);
        EXPECT_EQ(run.foldersBefore, 2);  // both games had their folders
        EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == signal)
            << run.status << " " << run.failure;
        EXPECT_EQ(run.foldersAfter, 0);
        EXPECT_NE(run.out.find("search stopped by a signal"), std::string::npos) << run.out;
    }
}

TEST(SolveVerb, TheWinningKeyScriptPlaysToTheEnding) {
    for (const char* yaml : {kCandleWorld, kBridgeWorld, kAtticWorld, kLeverWorld}) {
        const SourceFolder source(yaml);
        const TempDir out;
        const std::string built = out.File("built"), keys = out.File("keys.txt");
        ASSERT_EQ(RunTool({"build", source.Source().string(), "-o", built}).code, 0);
        const auto solved = RunTool({"solve", built, "--keys", keys});
        EXPECT_LE(solved.code, 1) << solved.out << solved.err;
        const auto played = RunTool({"play", built, "--keys", keys, "--expect-ending"});
        EXPECT_EQ(played.code, 0) << ReadText(keys) << played.out << played.err;
    }
}

TEST(SolveVerb, ExitCodesAndJson) {
    struct Case {
        const char* yaml;
        int code;
        const char* inJson;
    };
    const Case cases[] = {
        {kCandleWorld, 0, R"("winnable":true,"complete":true)"},
        {kBridgeWorld, 1, R"("dead_ends":[{"location":"shore","command":"v","commands":["v"])"},
        {kAtticWorld, 1, R"("locations":["attic"])"},
        {kLockedWorld, 2, R"("winnable":false,"complete":true)"},
    };
    for (const Case& c : cases) {
        const SourceFolder source(c.yaml);
        const auto solved = RunTool({"solve", source.Source().string(), "--json"});
        EXPECT_EQ(solved.code, c.code) << solved.out << solved.err;
        EXPECT_NE(solved.out.find(c.inJson), std::string::npos) << solved.out;
    }
    const SourceFolder quarry(kQuarryWorld);
    const auto cut = RunTool({"solve", quarry.Source().string(), "--max-states", "50"});
    EXPECT_EQ(cut.code, 2);
    EXPECT_NE(cut.out.find("search cut by the budget"), std::string::npos) << cut.out;
    const std::string folder = quarry.Source().string();
    for (const std::vector<std::string>& wrong : {std::vector<std::string>{"solve"},
                                                  {"solve", folder, "--max-states", "0"},
                                                  {"solve", folder, "--jobs", "many"},
                                                  {"solve", folder, "--seconds"},
                                                  {"solve", folder, "--frob"}}) {
        const auto refused = RunTool(wrong);
        EXPECT_EQ(refused.code, 2) << wrong.back();
        EXPECT_NE(refused.err.find("vartomel-world solve"), std::string::npos) << refused.err;
    }
}

TEST(SolveVerb, CheckWithSolveTellsTheFindingsAsWarnings) {
    const SourceFolder bridge(kBridgeWorld), candle(kCandleWorld);
    const std::string folder = bridge.Source().string();
    const auto lenient = RunTool({"check", folder, "--solve"});
    EXPECT_EQ(lenient.code, 0) << lenient.err;
    EXPECT_NE(lenient.out.find(folder + ": warning: solve: dead end: after \"v\" in shore the "
                                        "game can no longer be won (v)\n"),
              std::string::npos)
        << lenient.out;
    EXPECT_EQ(RunTool({"check", folder, "--solve", "--strict"}).code, 1);
    // Without --solve the check is the check.
    const auto plain = RunTool({"check", folder, "--strict"});
    EXPECT_EQ(plain.code, 0) << plain.out;
    EXPECT_EQ(plain.out.find("solve"), std::string::npos) << plain.out;
    const auto clean = RunTool({"check", candle.Source().string(), "--strict", "--solve"});
    EXPECT_EQ(clean.code, 0) << clean.out;
    EXPECT_NE(clean.out.find("positions, search complete, 0 warnings"), std::string::npos)
        << clean.out;
    EXPECT_NE(RunTool({"check", "--help"}).out.find("--solve"), std::string::npos);
}

TEST(SolveVerb, TheHelpTextsGiveTheBudgetsTheSolverUses) {
    const std::string brief = std::to_string(kBriefStates) + " positions";
    const std::string briefSeconds = SecondsText(kBriefSeconds) + " seconds";
    const SolveOptions defaults;
    struct Case {
        const char* verb;
        std::vector<std::string> says;
    } cases[] = {
        {"check", {brief, briefSeconds}},
        {"test", {brief, briefSeconds}},
        {"solve",
         {"positions (" + std::to_string(defaults.maxStates) + ")",
          "seconds (" + SecondsText(defaults.seconds) + ")"}},
    };
    for (const Case& c : cases) {
        const testing::ToolResult help = RunTool({c.verb, "--help"});
        EXPECT_EQ(help.code, 0);
        for (const std::string& text : c.says) {
            // A line break may fall between the number and its word.
            std::string joined = help.out;
            for (std::size_t at = 0; (at = joined.find("\n", at)) != std::string::npos;)
                joined.replace(at, 1, " ");
            for (std::size_t at = 0; (at = joined.find("  ", at)) != std::string::npos;)
                joined.erase(at, 1);
            EXPECT_NE(joined.find(text), std::string::npos) << c.verb << ": " << text;
        }
    }
}

// The lists name only the world's own locations and items: numbers pinned
// with gaps before them (a, then b at 5, the key at 9) leave records no
// location or item has, which no list names, by the ids or by the records.
TEST(Solver, ListsNoNumberTheWorldDoesNotHave) {
    const CompiledWorld compiled = Compiled(R"(intro: Start.
locations:
  a: {description: Les., exits: {south: out}, items: [cup]}
  b: {number: 5, description: Nikam.}
items:
  cup: {name: Hrnek}
  key: {number: 9, name: Klíč}
)");
    const SolveResult named = Solve(
        compiled.files,
        {compiled.locationIds, compiled.itemIds, compiled.creatureIds, compiled.templates}, {});
    EXPECT_EQ(named.unreachable.locations, (std::vector<std::string>{"b"}));
    EXPECT_EQ(named.unreachable.items, (std::vector<std::string>{"key"}));
    const SolveResult numbered = Solve(compiled.files, {}, {});
    EXPECT_EQ(numbered.unreachable.locations, (std::vector<std::string>{"location 5"}));
    EXPECT_EQ(numbered.unreachable.items, (std::vector<std::string>{"item 9"}));
}

}  // namespace
}  // namespace vartomel

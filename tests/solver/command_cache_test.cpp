// The cache of command results: a step is given again only from a row that
// holds the same parts where the command read them; the game tells which
// records a command read; and a search with the cache is the search without
// it, on the scenario worlds, the demo within a bound and a world in which
// only the record a move reads tells two positions apart.

#include "solver/command_cache.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "compile/world_compiler.hpp"
#include "platform/cp852.hpp"
#include "solver/search_worker.hpp"
#include "solver/solver.hpp"
#include "source/source_file.hpp"
#include "source/source_reader.hpp"

namespace vartomel {
namespace {

// A world of three location records: the rows are 8 parts wide.
constexpr std::size_t kRecords = 3;
constexpr std::size_t kPlayed = kFirstRecordPart + kRecords;

using Row = std::vector<std::uint32_t>;

// Parts 10.. in every slot, the hero in location 1 (slot 4, which holds the
// location in memory's part).
Row FirstRow() {
    Row row(kPlayed + 1);
    for (std::size_t slot = 0; slot < row.size(); ++slot)
        row[slot] = static_cast<std::uint32_t>(10 + slot);
    row[kFirstRecordPart] = row[kCurrentPart];
    return row;
}

// A move from FirstRow into location 2: it read record 1, and the row takes
// a new hero and the record it read as the location in memory.
Step MoveEast(const Row& row) {
    Step step;
    step.line = "v";
    step.row = row;
    step.row[kHeroPart] = 50;
    step.row[kCurrentPart] = row[kFirstRecordPart + 1];
    step.overlay = kFirstRecordPart + 1;
    return step;
}

TEST(CommandCache, GivesAStepAgainOnlyFromARowThatHoldsWhatTheCommandRead) {
    CommandCache cache(kPlayed, 1024);
    const Row row = FirstRow();
    const Step ran = MoveEast(row);
    const std::size_t read[] = {kFirstRecordPart + 1};
    const std::optional<CacheNote> note = cache.Note(row, ran, read);
    ASSERT_TRUE(note.has_value());
    cache.Learn(*note, ran);

    struct Case {
        const char* what;
        std::string line;
        std::size_t slot;  // the slot changed (kNoPart: none)
        bool given;
    };
    const Case cases[] = {
        {"the same row", "v", kNoPart, true},
        {"a record it did not read", "v", kFirstRecordPart + 2, true},
        {"the creature file, not read", "v", kCreaturesPart, true},
        {"the record it read", "v", kFirstRecordPart + 1, false},
        {"the hero", "v", kHeroPart, false},
        {"the stages as played", "v", kPlayed, false},
        {"the location in memory", "v", kCurrentPart, false},
        {"another command", "z", kNoPart, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Row from = row;
        if (c.slot != kNoPart) from[c.slot] = 99;
        Step step;
        step.line = c.line;
        ASSERT_EQ(cache.Replay(from, step), c.given);
        if (!c.given) continue;
        Row expected = MoveEast(from).row;
        EXPECT_EQ(step.row, expected);
        EXPECT_EQ(step.overlay, kFirstRecordPart + 1);
        EXPECT_EQ(step.outcome.end, CommandEnd::kGoesOn);
    }
}

TEST(CommandCache, KeepsTheStepsOfOneCommandFromRowsThatDifferWhereItReads) {
    // The same move into a place whose record differs: both are kept, and
    // each row is given its own.
    CommandCache cache(kPlayed, 1024);
    const std::size_t read[] = {kFirstRecordPart + 1};
    Row other = FirstRow();
    other[kFirstRecordPart + 1] = 99;
    for (const Row& row : {FirstRow(), other}) {
        const Step ran = MoveEast(row);
        const std::optional<CacheNote> note = cache.Note(row, ran, read);
        ASSERT_TRUE(note.has_value());
        cache.Learn(*note, ran);
    }
    EXPECT_EQ(cache.Count(), 2u);
    for (const Row& row : {FirstRow(), other}) {
        Step step;
        step.line = "v";
        ASSERT_TRUE(cache.Replay(row, step));
        EXPECT_EQ(step.row, MoveEast(row).row);
    }
}

TEST(CommandCache, NotesNothingForAStepItCouldNotGiveAgain) {
    const CommandCache cache(kPlayed, 1024);
    const Row row = FirstRow();
    // A slot past the row; three records, one of them twice; and those and the creature file.
    const std::size_t one[] = {kFirstRecordPart + 1}, outside[] = {kNoPart};
    const std::size_t three[] = {kFirstRecordPart, kFirstRecordPart + 1, kFirstRecordPart + 2,
                                 kFirstRecordPart + 1};
    const std::size_t four[] = {kFirstRecordPart, kFirstRecordPart + 1, kFirstRecordPart + 2,
                                kCreaturesPart};

    Step error = MoveEast(row);
    error.outcome.end = CommandEnd::kError;
    Step beyond = MoveEast(row);
    beyond.row[kFirstRecordPart + 2] = 77;  // a record the command may not change

    EXPECT_FALSE(cache.Note(row, error, one).has_value());
    EXPECT_FALSE(cache.Note(row, beyond, one).has_value());
    EXPECT_FALSE(cache.Note(row, MoveEast(row), outside).has_value());
    // More reads than a note holds.
    EXPECT_FALSE(cache.Note(row, MoveEast(row), four).has_value());
    EXPECT_TRUE(cache.Note(row, MoveEast(row), three).has_value());
}

TEST(CommandCache, GivesADeathAgainWithItsText) {
    CommandCache cache(kPlayed, 1024);
    const Row row = FirstRow();
    Step died;
    died.line = "seb had";
    died.outcome.end = CommandEnd::kDeath;
    died.outcome.lastMessage = "Had tě uštknul.";
    died.row = row;
    died.row[kHeroPart] = 60;
    died.row[kCurrentPart] = 61;
    const std::optional<CacheNote> note = cache.Note(row, died, {});
    ASSERT_TRUE(note.has_value());
    cache.Learn(*note, died);
    Step step;
    step.line = "seb had";
    ASSERT_TRUE(cache.Replay(row, step));
    EXPECT_EQ(step.outcome.end, CommandEnd::kDeath);
    EXPECT_EQ(step.outcome.lastMessage, "Had tě uštknul.");
    EXPECT_EQ(step.row, died.row);
    EXPECT_EQ(step.overlay, kNoPart);
}

// A lever in the hall rebuilds the yard south of it: the hall and the hero
// stay as they were, and only the yard's record, which the move south
// reads, tells the two positions apart.
constexpr const char* kYardWorld = R"(intro: Síň.
ending: Venku.
locations:
  hall:
    description: Síň.
    exits: {south: yard}
    items: [lever]
    usable: [lever]
    use_triggers:
      - {item: lever, target: yard, template: yard_open}
  yard:
    description: Dvůr je zavřený.
    exits: {north: hall}
    creatures: [dog]
  yard_open:
    template: true
    description: Dvůr je otevřený.
    exits: {north: hall, south: out}
    creatures: [dog]
items:
  lever: {name: Páka, takeable: false, special_use: Cvak.}
creatures:
  dog: {name: Pes, location: yard, text: Pes štěká.}
)";

CompiledWorld Compiled(const std::string& source, const std::string& yaml) {
    MessageLog log;
    CompiledWorld compiled =
        yaml.empty() ? CompileWorld(ReadWorldSource(source, log), log)
                     : CompileWorld(ReadWorldYaml(SourceFile("world.yaml", yaml), log), log);
    EXPECT_FALSE(log.HasErrors()) << log.Report();
    return compiled;
}

TEST(CommandCache, TheGameTellsWhatACommandReadOfTheFilesThatChange) {
    const CompiledWorld compiled = Compiled({}, kYardWorld);
    SolverGame game(compiled.files, nullptr);
    struct Case {
        const char* line;
        std::vector<std::uint64_t> records;
        bool creatures;
    };
    const Case cases[] = {
        {"pro páka", {}, false},
        {"j", {1}, false},  // the yard's record
        {"pro pes", {}, true},
        {"s", {0}, false},
    };
    for (const Case& c : cases) {
        game.Run(Utf8ToCp852(c.line));
        const std::span<const std::uint64_t> read = game.LocationRecordsRead();
        EXPECT_EQ(std::vector<std::uint64_t>(read.begin(), read.end()), c.records) << c.line;
        EXPECT_EQ(game.ReadCreatures(), c.creatures) << c.line;
    }
}

// Everything a search reports but its time and memory.
void ExpectSameSearch(const SolveResult& a, const SolveResult& b) {
    EXPECT_EQ(a.winnable, b.winnable);
    EXPECT_EQ(a.complete, b.complete);
    EXPECT_EQ(a.states, b.states);
    EXPECT_EQ(a.commandsRun, b.commandsRun);
    EXPECT_EQ(a.provedLost, b.provedLost);
    EXPECT_EQ(a.itemOrderIgnored, b.itemOrderIgnored);
    EXPECT_EQ(a.winning, b.winning);
    ASSERT_EQ(a.deadEnds.size(), b.deadEnds.size());
    for (std::size_t i = 0; i < a.deadEnds.size(); ++i) {
        EXPECT_EQ(a.deadEnds[i].location, b.deadEnds[i].location);
        EXPECT_EQ(a.deadEnds[i].command, b.deadEnds[i].command);
        EXPECT_EQ(a.deadEnds[i].commands, b.deadEnds[i].commands);
        EXPECT_EQ(a.deadEnds[i].states, b.deadEnds[i].states);
    }
    for (const auto member : {&SolveResult::deaths, &SolveResult::failures}) {
        ASSERT_EQ((a.*member).size(), (b.*member).size());
        for (std::size_t i = 0; i < (a.*member).size(); ++i) {
            EXPECT_EQ((a.*member)[i].location, (b.*member)[i].location);
            EXPECT_EQ((a.*member)[i].command, (b.*member)[i].command);
            EXPECT_EQ((a.*member)[i].commands, (b.*member)[i].commands);
            EXPECT_EQ((a.*member)[i].text, (b.*member)[i].text);
            EXPECT_EQ((a.*member)[i].error, (b.*member)[i].error);
        }
    }
    for (const auto list :
         {&UnreachableContent::locations, &UnreachableContent::items,
          &UnreachableContent::creatures, &UnreachableContent::texts, &UnreachableContent::triggers,
          &UnreachableContent::reveals, &UnreachableContent::dangers})
        EXPECT_EQ(a.unreachable.*list, b.unreachable.*list);
}

TEST(CommandCache, ASearchWithTheCacheIsTheSearchWithout) {
    struct World {
        std::string name, source, yaml;
        std::size_t maxStates;
    };
    std::vector<World> worlds{{"yard", {}, kYardWorld, 1000},
                              {"demo", VARTOMEL_DEMO_SOURCE, {}, 3000}};
    for (const auto& entry : std::filesystem::directory_iterator(VARTOMEL_SCENARIOS))
        if (entry.is_directory())
            worlds.push_back(
                {entry.path().filename().string(), (entry.path() / "world").string(), {}, 2000});
    std::ranges::sort(worlds, {}, &World::name);
    for (const World& world : worlds) {
        SCOPED_TRACE(world.name);
        const CompiledWorld compiled = Compiled(world.source, world.yaml);
        const WorldNames names{compiled.locationIds, compiled.itemIds, compiled.creatureIds,
                               compiled.templates};
        SolveOptions on;
        on.maxStates = world.maxStates;
        on.seconds = 600;
        SolveOptions off = on;
        off.cacheCommands = false;
        SolveOptions two = on;
        two.jobs = 2;
        const SolveResult cached = Solve(compiled.files, names, on);
        ExpectSameSearch(cached, Solve(compiled.files, names, off));
        ExpectSameSearch(cached, Solve(compiled.files, names, two));
    }
}

TEST(CommandCache, TheYardIsWonOnlyOnceTheLeverOpenedIt) {
    // The move south from the hall is the same command from the same hall
    // and hero both times; what it leads to is told by the yard's record.
    const CompiledWorld compiled = Compiled({}, kYardWorld);
    SolveOptions options;
    options.verifyStates = true;  // every step the cache gives checked against the game
    const SolveResult result =
        Solve(compiled.files,
              {compiled.locationIds, compiled.itemIds, compiled.creatureIds, compiled.templates},
              options);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.winning, (CommandList{"pou páka", "j", "j"}));
}

}  // namespace
}  // namespace vartomel

// The source reader's bounds: places right on lines of any length, memory
// within the reading's budget, and a stop at a signal in every long phase.

#include <gtest/gtest.h>

#include <csignal>
#include <regex>

#include "check/world_check.hpp"
#include "compile/world_compiler.hpp"
#include "source/source_reader.hpp"
#include "source/stop_signals.hpp"
#include "source/yaml_tree.hpp"
#include "tests/support/signalled_tool.hpp"
#include "tests/support/source_folder.hpp"
#include "views/world_map.hpp"

namespace vartomel {
namespace {

namespace fs = std::filesystem;

std::string Repeated(const std::string& piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t k = 0; k < times; ++k) out += piece;
    return out;
}

// The place of an offset counted the plain way, from the file's start.
SourcePlace CountedPlace(std::string_view bytes, std::size_t offset) {
    SourcePlace place{1, 1};
    for (std::size_t i = 0; i < std::min(offset, bytes.size()); ++i) {
        if (bytes[i] == '\n') {
            place = {place.line + 1, 1};
        } else if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) {
            ++place.column;
        }
    }
    return place;
}

// "world.yaml:L:C" of the first occurrence of `mark` in a source.
std::string PlaceOf(const std::string& source, const std::string& mark) {
    const SourcePlace at = CountedPlace(source, source.find(mark));
    return "world.yaml:" + std::to_string(at.line) + ":" + std::to_string(at.column);
}

// One line of characters of one to four bytes, several 64-byte blocks long.
const std::string kMixedLine = Repeated("ab\xC4\x8D\xE2\x82\xAC\xF0\x9F\x98\x80z", 40);

TEST(SourceBounds, APlaceIsTheLineAndCharacterColumnOfItsOffsetOnLinesOfAnyLength) {
    // Lines starting anywhere in a block, empty lines, a line end at a block's
    // end, and characters cut by a block's edge.
    std::string text;
    for (std::size_t k = 0; k < 6; ++k)
        text += kMixedLine.substr(0, 50 * k + k) + "\n" + (k % 2 == 0 ? "\n" : "");
    text += Repeated("x", 63) + "\n" + kMixedLine;
    const SourceFile file("world.yaml", text);
    for (std::size_t offset = 0; offset <= text.size() + 2; ++offset) {
        const SourcePlace expected = CountedPlace(text, offset);
        const SourcePlace found = file.PlaceAt(offset);
        ASSERT_EQ(found.line, expected.line) << "offset " << offset;
        ASSERT_EQ(found.column, expected.column) << "offset " << offset;
    }
    EXPECT_EQ(file.PlaceAt(0).column, 1);
    EXPECT_EQ(SourceFile("empty", "").PlaceAt(5).line, 1);
}

TEST(SourceBounds, ErrorsOnOneLineAndOnLongLinesOfManyByteCharactersAreAtTheirPlaces) {
    // Texts of two-byte Czech letters, which code page 852 holds.
    const std::string czech = Repeated("Příliš žluťoučký kůň úpěl ďábelské ódy. ", 12);
    std::string oneLine = "{intro: Start., locations: {";
    for (int n = 0; n < 3000; ++n)
        oneLine += "l" + std::to_string(n) + ": {description: \"" + czech + "\", exits: {east: l" +
                   std::to_string(n + 1) + "}}, ";
    oneLine += "l3000: {descrption: Tma., exits: {west: nikam}}}}\n";
    const std::string longLines = "# " + kMixedLine + kMixedLine + "\nintro: Start.\nlocations:\n" +
                                  "  a: {description: \"" + czech + "\", exits: {north: nikam}}\n" +
                                  "  b: {description: \"" + czech + "\", descrption: x}\n";
    const std::string controlAfterLongLine =
        "# " + kMixedLine + "\nlocations: {a: {description: \"" + czech + "\x01\"}}\n";
    struct Case {
        const char* name;
        std::string source;
        // The messages' starts, in the order found: the reader's, then the compiler's.
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a world on one line",
         oneLine,
         {PlaceOf(oneLine, "descrption") + ": error: unknown key \"descrption\"",
          PlaceOf(oneLine, "nikam") + ": error: unknown location \"nikam\""}},
        {"lines of many characters of two to four bytes",
         longLines,
         {PlaceOf(longLines, "descrption") + ": error: unknown key \"descrption\"",
          PlaceOf(longLines, "nikam") + ": error: unknown location \"nikam\""}},
        {"a control character after long lines",
         controlAfterLongLine,
         {PlaceOf(controlAfterLongLine, "\x01") + ": error: a control character (byte 0x01)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageLog log;
        try {
            const SourceWorld source = ReadWorldYaml(SourceFile("world.yaml", c.source), log);
            CompileWorld(source, log);
        } catch (const SourceStop&) {
        }
        std::vector<std::string> errors;
        for (const SourceMessage& message : log.Messages())
            if (message.severity == Severity::kError) errors.push_back(FormatMessage(message));
        ASSERT_EQ(errors.size(), c.expected.size()) << log.Report().substr(0, 2000);
        for (std::size_t k = 0; k < errors.size(); ++k)
            EXPECT_TRUE(errors[k].starts_with(c.expected[k])) << errors[k].substr(0, 300);
    }
}

TEST(SourceBounds, ASourceOfMoreValuesThanItsBudgetIsRefusedAtAPlaceOfTheFile) {
    struct Case {
        const char* name;
        std::string worldYaml;
    };
    std::string ids;
    for (int n = 0; n < 100000; ++n) ids += "a" + std::to_string(n) + ": {}, ";
    const std::vector<Case> cases = {
        {"half a million empty lists", "locations: [" + Repeated("[], ", 600000) + "]\n"},
        {"a hundred thousand locations", "locations: {" + ids + "}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::SourceFolder folder(c.worldYaml);
        const testing::ToolResult result = testing::RunTool({"check", folder.Source().string()});
        EXPECT_EQ(result.code, 2);
        const std::regex refusal(
            std::regex_replace((folder.Source() / "world.yaml").string(),
                               std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
            ":1:[0-9]+: error: the file holds too many values for its size: reading it stops "
            "here, past [0-9]+ MiB of memory \\(a world source is read in at most 32 times its "
            "size, or 64 MiB for a smaller file\\) \\(see docs/world-format.md#errors\\)\n");
        EXPECT_TRUE(std::regex_search(result.out, refusal)) << result.out.substr(0, 500);
    }
}

// The most locations a world numbers, each with its four exits and an item,
// written as tersely as YAML allows, are read within the budget.
TEST(SourceBounds, AWorldOfTheMostLocationsWrittenTerselyFitsTheBudget) {
    std::string yaml = "items: {i: {name: Věc}}\nlocations: {";
    for (int n = 1; n <= 32767; ++n) {
        const std::string next = "l" + std::to_string(n % 32767 + 1);
        yaml += "l" + std::to_string(n) + ": {exits: {north: " + next + ", south: " + next +
                ", east: " + next + ", west: " + next + "}, items: [i]}, ";
    }
    yaml += "}\n";
    MessageLog log;
    const SourceWorld source = ReadWorldYaml(SourceFile("world.yaml", yaml), log);
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Report().substr(0, 500);
    EXPECT_EQ(source.locations.size(), 32767u);
}

constexpr const char* kSmallWorld =
    "intro: Start.\n"
    "locations:\n"
    "  room: {description: Pokoj., exits: {north: hall}, items: [cup]}\n"
    "  hall: {description: Sál., exits: {south: room, east: out}}\n"
    "items:\n"
    "  cup: {name: Hrnek}\n";

// Whatever phase a signal comes in, the next look for it stops the run; with
// no StopSignals living, a signal that came before is no stop.
TEST(SourceBounds, EveryLongPhaseStopsWhenASignalHasCome) {
    const SourceFile file("world.yaml", kSmallWorld);
    MessageLog log;
    const SourceWorld source = ReadWorldYaml(file, log);
    const CompiledWorld compiled = CompileWorld(source, log);
    ASSERT_FALSE(log.HasErrors()) << log.Report();
    {
        const StopSignals signals;
        std::raise(SIGTERM);
        ASSERT_EQ(signals.Caught(), SIGTERM);
        ReadingBudget budget(file.Bytes().size());
        EXPECT_THROW(ParseYaml(file, budget, log), StopSignalled);
        EXPECT_THROW(ReadWorldYaml(file, log), StopSignalled);
        EXPECT_THROW(CompileWorld(source, log), StopSignalled);
        EXPECT_THROW(CheckSourceWorld(source, compiled, log), StopSignalled);
        EXPECT_THROW(WorldMapDot(source), StopSignalled);
    }
    EXPECT_NO_THROW(CompileWorld(source, log));
    EXPECT_FALSE(WorldMapDot(source).empty());
}

// A world of 20000 locations on one line of some 8 MB: the tool is signalled
// once it has read the file, and ends by the signal with nothing reported
// and nothing written, well before the run would have ended.
TEST(SourceBounds, BuildCheckAndMapEndSoonAfterASignalWhileReadingALargeSource) {
    std::string yaml = "{intro: Start., locations: {";
    const std::string description = Repeated("Hustý les, mlha a potok v dálce. ", 12);
    for (int n = 1; n <= 20000; ++n)
        yaml +=
            "l" + std::to_string(n) + ": {description: \"" + description +
            "\", exits: {east: " + (n < 20000 ? "l" + std::to_string(n + 1) : std::string("out")) +
            "}}, ";
    yaml += "}}\n";
    const testing::SourceFolder folder(yaml);
    struct Case {
        const char* verb;
        int signal;
    };
    for (const Case c : {Case{"check", SIGTERM}, Case{"build", SIGINT}, Case{"map", SIGHUP}}) {
        SCOPED_TRACE(c.verb);
        const testing::TempDir temporary;
        std::vector<std::string> arguments = {c.verb, folder.Source().string()};
        if (std::string(c.verb) == "build")
            arguments.insert(arguments.end(), {"-o", temporary.File("world")});
        const testing::StoppedRun run = testing::RunToolUntilRead(
            arguments, temporary, yaml.size(), c.signal, std::chrono::seconds(20));
        ASSERT_TRUE(run.started) << "vartomel-world could not be started";
        ASSERT_FALSE(run.endedBeforeSignal) << "the tool ended before it was signalled";
        if (!run.readBeforeEnd) GTEST_SKIP() << "the system does not tell what a process read";
        ASSERT_TRUE(run.status.has_value())
            << "vartomel-world " << c.verb << " did not end within 20 s of the signal";
        EXPECT_TRUE(WIFSIGNALED(*run.status) && WTERMSIG(*run.status) == c.signal)
            << *run.status << "\n"
            << run.err.substr(0, 500);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(temporary.Path()))
            if (!entry.path().filename().string().starts_with("stopped-"))
                left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace vartomel

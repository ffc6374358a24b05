// Reading a world source of 10 MB written two ways: on one line (flow
// YAML, as a JSON-like writer puts it) and pretty-printed (block YAML, a key
// a line). The reader places every node in a line index built once, so the
// one-line source must read within twice the time of the pretty-printed one;
// so must the whole check (reading, compiling and checking).

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/figures.hpp"
#include "source/source_reader.hpp"
#include "tests/support/temp_dir.hpp"
#include "tool/world_tool_verbs.hpp"

namespace {

namespace fs = std::filesystem;
using vartomel::bench::Figure;
using vartomel::bench::Median;

constexpr std::size_t kTargetBytes = 10'000'000;
constexpr int kItems = 200;
constexpr int kRuns = 5;

// One location's description: some sentences of Czech text and its number.
std::string Description(int n) {
    return "Místo číslo " + std::to_string(n) +
           ". Kolem roste hustý les a mezi stromy se válí mlha, z dálky je slyšet potok a "
           "někde blízko praská větev pod něčí nohou. Cesta vede dál, ale nikdo neví kam. "
           "Nad hlavou krouží havran a vítr nese vůni kouře.";
}

// A chain of locations, each with its description, an exit either way, an
// item; the last one leads out. Written as one line or pretty-printed, with
// as many locations as make the file some 10 MB.
std::string Source(bool oneLine, int locations) {
    std::string out;
    const auto id = [](const char* kind, int n) {
        return std::string(kind).append(std::to_string(n));
    };
    if (oneLine) {
        out += "{intro: Start., ending: Konec., hero: {start: l1}, items: {";
        for (int i = 1; i <= kItems; ++i)
            out += id("i", i) + ": {name: \"Věc " + std::to_string(i) +
                   "\", take: \"Vzal jsi ji.\"}, ";
        out += "}, locations: {";
        for (int n = 1; n <= locations; ++n) {
            out += id("l", n) + ": {description: \"" + Description(n) + "\", exits: {";
            if (n > 1) out += "west: " + id("l", n - 1) + ", ";
            out += "east: " + (n < locations ? id("l", n + 1) : std::string("out")) +
                   "}, items: [" + id("i", 1 + n % kItems) + "]}, ";
        }
        return out + "}}\n";
    }
    out += "intro: Start.\nending: Konec.\nhero:\n  start: l1\nitems:\n";
    for (int i = 1; i <= kItems; ++i)
        out += "  " + id("i", i) + ":\n    name: \"Věc " + std::to_string(i) +
               "\"\n    take: \"Vzal jsi ji.\"\n";
    out += "locations:\n";
    for (int n = 1; n <= locations; ++n) {
        out += "  " + id("l", n) + ":\n    description: \"" + Description(n) + "\"\n    exits:\n";
        if (n > 1) out += "      west: " + id("l", n - 1) + "\n";
        out += "      east: " + (n < locations ? id("l", n + 1) : std::string("out")) +
               "\n    items:\n      - " + id("i", 1 + n % kItems) + "\n";
    }
    return out;
}

// The locations that make a source of some 10 MB (within the 32767 a world numbers).
int LocationsFor(bool oneLine) {
    const std::size_t perLocation = Source(oneLine, 2000).size() / 2000;
    return static_cast<int>(std::min<std::size_t>(kTargetBytes / perLocation, 32767));
}

double MillisecondsOf(const auto& run) {
    std::vector<double> times;
    for (int k = 0; k < kRuns; ++k) {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    return Median(times);
}

struct Timed {
    std::size_t bytes = 0;
    double read = 0, check = 0;
};

Timed TimeSource(const vartomel::testing::TempDir& temp, bool oneLine) {
    const fs::path folder = temp.Path() / (oneLine ? "one-line" : "pretty");
    fs::create_directories(folder);
    const std::string yaml = Source(oneLine, LocationsFor(oneLine));
    std::ofstream(folder / "world.yaml", std::ios::binary) << yaml;
    Timed timed{yaml.size()};
    bool failed = false;
    timed.read = MillisecondsOf([&] {
        vartomel::MessageLog log;
        vartomel::ReadWorldSource(folder.string(), log);
        failed = failed || log.HasErrors();
    });
    timed.check = MillisecondsOf([&] {
        std::ostringstream out, err;
        failed = failed || vartomel::RunVartomelWorld({"check", folder.string()}, out, err) != 0;
    });
    if (failed) throw std::runtime_error(folder.string() + " did not check clean");
    return timed;
}

}  // namespace

int main() {
    try {
        const vartomel::testing::TempDir temp;
        const Timed line = TimeSource(temp, true);
        const Timed pretty = TimeSource(temp, false);
        std::printf("one line: %zu bytes, pretty-printed: %zu bytes; median of %d runs\n",
                    line.bytes, pretty.bytes, kRuns);
        const double readRatio = line.read / pretty.read;
        const double checkRatio = line.check / pretty.check;
        const std::vector<Figure> figures = {
            {"read world.yaml, one line", line.read, "ms", "-", true},
            {"read world.yaml, pretty-printed", pretty.read, "ms", "-", true},
            {"read: one line / pretty-printed", readRatio, "x", "at most 2", readRatio <= 2},
            {"check, one line", line.check, "ms", "-", true},
            {"check, pretty-printed", pretty.check, "ms", "-", true},
            {"check: one line / pretty-printed", checkRatio, "x", "at most 2", checkRatio <= 2},
        };
        vartomel::bench::PrintFigures(figures);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "the source reading benchmark failed: %s\n", error.what());
        return 1;
    }
    return 0;
}

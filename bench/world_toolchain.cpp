// Building and decompiling a generated world of 5,000 locations and 500
// items, as vartomel-world does it: reading world.yaml, compiling, writing
// the packed set through a temporary folder; and reading the packed set
// back, decompiling, checking that it builds back, writing the source.
// Each should take well under a second.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tool/world_tool_verbs.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kLocations = 5000;
constexpr int kItems = 500;

// A world.yaml of a grid of places, each with a two-line description, its
// exits, an item or two, and every tenth one a danger, a barrier and a
// trigger; every item with its name and texts.
std::string GeneratedWorld() {
    std::ostringstream out;
    out << "intro: |\n  Vítej ve velkém světě.\nending: Konec.\nhero: {start: l1, carries: "
           "[i1]}\nlocations:\n";
    const int width = 50;
    for (int n = 1; n <= kLocations; ++n) {
        out << "  l" << n << ":\n    description: |-\n"
            << "      Místo číslo " << n << ". Kolem roste hustý les a mezi stromy se válí mlha,\n"
            << "      z dálky je slyšet potok a někde blízko praská větev pod něčí nohou.\n    "
               "exits: {";
        const auto exit = [&](const char* key, int to, bool& first) {
            if (to < 1 || to > kLocations) return;
            out << (first ? "" : ", ") << key << ": l" << to;
            first = false;
        };
        bool first = true;
        exit("north", n - width, first);
        exit("south", n + width, first);
        if (n % width != 1) exit("west", n - 1, first);
        if (n % width != 0) exit("east", n + 1, first);
        if (n == kLocations) out << ", east: out";
        out << "}\n    items: [i" << 1 + n % kItems << ", i" << 1 + (n * 7) % kItems << "]\n";
        if (n % 10 == 0) {
            out << "    dangers: [{needs: i" << 1 + n % kItems << ", death: Zemřel jsi v místě "
                << n << ".}]\n"
                << "    barriers: [{item: i2, refusal: Tudy s tím neprojdeš.}]\n"
                << "    use_triggers: [{item: i3, target: l" << n << ", template: l" << n - 1
                << "}]\n";
        }
    }
    out << "items:\n";
    for (int n = 1; n <= kItems; ++n) {
        out << "  i" << n << ":\n    name: Věc " << n << "\n    take: Sebral jsi věc číslo " << n
            << ".\n"
            << "    examine: |-\n      Obyčejná věc, jakých je v lese plno.\n      Nese číslo " << n
            << ".\n"
            << "    staged_use: [\"Poprvé.\", \"Podruhé.\", \"Potřetí.\"]\n";
    }
    return out.str();
}

struct Folder {
    fs::path root;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "vartomel-bench-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        fs::create_directories(root / "source");
        std::ofstream(root / "source" / "world.yaml", std::ios::binary) << GeneratedWorld();
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    int Run(const std::vector<std::string>& arguments) const {
        std::ostringstream out, err;
        return vartomel::RunVartomelWorld(arguments, out, err);
    }
};

// Unchecked: the grid uses places of its own as templates, which check
// calls an error; the figure is the reading, compiling and writing.
void BM_BuildGeneratedWorld(benchmark::State& state) {
    const Folder folder;
    for (auto _ : state) {
        if (folder.Run({"build", (folder.root / "source").string(), "-o",
                        (folder.root / "world").string(), "--unchecked"}) != 0)
            state.SkipWithError("build failed");
    }
}
BENCHMARK(BM_BuildGeneratedWorld)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DecompileGeneratedWorld(benchmark::State& state) {
    const Folder folder;
    if (folder.Run({"build", (folder.root / "source").string(), "-o",
                    (folder.root / "world").string(), "--unchecked"}) != 0)
        state.SkipWithError("build failed");
    for (auto _ : state) {
        if (folder.Run({"decompile", (folder.root / "world").string(), "-o",
                        (folder.root / "back").string()}) != 0)
            state.SkipWithError("decompile failed");
    }
}
BENCHMARK(BM_DecompileGeneratedWorld)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

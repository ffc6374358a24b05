// Throughput of packing and unpacking a 64 MiB file shaped like the game's
// record files (short stretches of text and numbers between long zero runs),
// beside /bin/cp of the same file in the same run. All files live in one
// temporary directory and stay in the page cache, so the figures compare the
// work per byte, not the disk.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "packing/pack.hpp"
#include "packing/unpack.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

constexpr std::size_t kPlainSize = std::size_t{64} << 20;

// Records as the world files hold them: a length-prefixed name, a text of a
// few hundred letters, a handful of 16-bit numbers, zeros elsewhere.
std::vector<std::uint8_t> RecordShapedFile() {
    std::vector<std::uint8_t> out(kPlainSize, 0);
    // The fixed seed makes the same bytes on every run, so figures from different runs describe
    // the same input.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const std::size_t recordSizes[] = {5290, 2000, 2258, 1002, 6000};
    std::size_t at = 0;
    for (std::size_t r = 0; at < kPlainSize; ++r) {
        // The sizes repeat in a cycle of 16550 bytes, and the last record is cut to what is left.
        // Here 4054 full cycles leave 15164 bytes, so the final record gets 4614 instead of 6000.
        const std::size_t size = std::min(recordSizes[r % 5], kPlainSize - at);
        std::uint8_t* record = out.data() + at;
        // Gives 5 to 29 letters, so with the length byte in front the name ends at byte 29 at the
        // latest.
        const std::size_t name = std::min<std::size_t>(5 + next() % 25, size - 1);
        record[0] = static_cast<std::uint8_t>(name);
        for (std::size_t i = 1; i <= name; ++i)
            record[i] = static_cast<std::uint8_t>('A' + next() % 26);
        const std::size_t text = std::min<std::size_t>(100 + next() % 600, size / 2);
        // Byte 31 lies beyond the longest name, so the text never overwrites it.
        for (std::size_t i = 0; i < text; ++i)
            record[31 + i < size ? 31 + i : size - 1] =
                static_cast<std::uint8_t>(next() % 7 == 0 ? ' ' : 'a' + next() % 26);
        for (int n = 0; n < 12; ++n) {
            // Places nonzero bytes in the second half of the record. For a size of 1002 they fall
            // at 501 to 1000, where they may land on the end of the text.
            const std::size_t where = size / 2 + next() % (size / 2 - 1);
            record[where] = static_cast<std::uint8_t>(1 + next() % 250);
        }
        at += size;
    }
    return out;
}

// The temporary directory must be declared before dir, which is initialised from it.
struct Files {
    vartomel::testing::TempDir temp;
    std::filesystem::path dir = temp.Path();
    std::string plain, packed, table, copy, unpacked, repacked, retable;

    Files() {
        plain = (dir / "plain.dta").string();
        packed = (dir / "plain.kpf").string();
        table = (dir / "data.cfg").string();
        copy = (dir / "copy.dta").string();
        unpacked = (dir / "unpacked.dta").string();
        repacked = (dir / "repacked.kpf").string();
        retable = (dir / "repacked.cfg").string();
        const std::vector<std::uint8_t> bytes = RecordShapedFile();
        // The unnamed stream closes at the end of the statement, so the whole file is written
        // before PackFile reads it.
        std::ofstream(plain, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Creates the table as an empty file before the first packing.
        std::ofstream(table, std::ios::binary).flush();
        vartomel::PackingState state;
        vartomel::PackFile(state, plain, packed, table);
    }
};

// Built on the first call and shared by all the benchmarks. Each calls it before its timing loop,
// so making and packing the input is not timed.
Files& TheFiles() {
    static Files files;
    return files;
}

void Report(benchmark::State& state) {
    // Counts plain bytes for copying, packing and unpacking alike, so the three rates can be
    // compared directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kPlainSize));
}

void BM_CopyWithCp(benchmark::State& state) {
    Files& files = TheFiles();
    const std::string command = "/bin/cp " + files.plain + " " + files.copy;
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("cp failed");
    Report(state);
}

void BM_Pack(benchmark::State& state) {
    Files& files = TheFiles();
    vartomel::PackingState packing;
    for (auto _ : state) {
        // Each round starts from an empty table, whatever the last one left there. Output goes to
        // the repacked files, so the pair that BM_Unpack reads stays as the constructor made it.
        std::ofstream(files.retable, std::ios::trunc).flush();
        vartomel::PackFile(packing, files.plain, files.repacked, files.retable);
    }
    Report(state);
    // Both sizes are those of the constructor's packing of the same plain file, not of a timed
    // round.
    state.counters["packed_MiB"] =
        static_cast<double>(std::filesystem::file_size(files.packed)) / (1 << 20);
    state.counters["table_MiB"] =
        static_cast<double>(std::filesystem::file_size(files.table)) / (1 << 20);
}

void BM_Unpack(benchmark::State& state) {
    Files& files = TheFiles();
    vartomel::PackingState packing;
    for (auto _ : state) {
        // The packing state outlives the round, so the index is set back before each unpacking.
        packing.WorldRunIndex = -1;
        vartomel::UnpackFile(packing, files.packed, files.unpacked, files.table,
                             vartomel::FileSet::kWorld);
    }
    Report(state);
    // Runs after the loop and so outside the timing; it checks the file left by the last round.
    const std::string compare = "/usr/bin/cmp -s " + files.plain + " " + files.unpacked;
    if (std::system(compare.c_str()) != 0) state.SkipWithError("the unpacked file differs");
}

// Real time is needed because cp works in a child process, whose processor time is not counted as
// the benchmark's own.
BENCHMARK(BM_CopyWithCp)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_Pack)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_Unpack)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
// Measures cp again at the end; a gap between its two figures shows how much the machine's speed
// shifted during the run.
BENCHMARK(BM_CopyWithCp)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace

BENCHMARK_MAIN();

// The memory the solver reports is what the process held at its peak, as
// the kernel counted it for the program's end (what /usr/bin/time reports):
// not less by what a count of the search's tables leaves out.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/program_run.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel::testing {
namespace {

// A few items to carry and put down in a few places: some hundreds of
// positions. A barrier in every place keeps every exit from being free, and
// the hill's use of every item keeps each from being inert, so that no
// reduction groups them (docs/solver.md).
constexpr const char* kWorld =
    "intro: Start.\n"
    "ending: Konec.\n"
    "locations:\n"
    "  forest: {description: Les., exits: {north: out, south: field}, items: [rope, cup],\n"
    "           barriers: [{item: ghost, refusal: Ne.}]}\n"
    "  field: {description: Pole., exits: {north: forest, south: hill}, items: [stone],\n"
    "          barriers: [{item: ghost, refusal: Ne.}]}\n"
    "  hill: {description: Kopec., exits: {north: field}, items: [stick],\n"
    "         usable: [rope, cup, stone, stick],\n"
    "         barriers: [{item: ghost, refusal: Ne.}]}\n"
    "items:\n"
    "  rope: {name: Lano}\n"
    "  cup: {name: Hrnek}\n"
    "  stone: {name: Kámen}\n"
    "  stick: {name: Hůl}\n"
    "  ghost: {name: Duch}\n";

// The number after "key": in a JSON text; -1 when it is not there.
long long NumberAfter(const std::string& json, const std::string& key) {
    const std::size_t at = json.find("\"" + key + "\":");
    if (at == std::string::npos) return -1;
    return std::stoll(json.substr(at + key.size() + 3));
}

TEST(SolveMemory, IsTheProcesssPeakResidentMemory) {
    TempDir source;
    std::ofstream(source.Path() / "world.yaml") << kWorld;
    const ProgramResult result = RunProgram(
        {.program = VARTOMEL_WORLD_BINARY, .arguments = {"solve", source.Dir(), "--json"}});
    ASSERT_GE(result.exitCode, 0) << result.errors;
    ASSERT_GT(NumberAfter(result.output, "states"), 100) << result.output;
    const long long stated = NumberAfter(result.output, "memory_bytes");
    const long long peak = result.peakResidentKiB * 1024;
    ASSERT_GT(peak, 0);
    // Taken when the search had ended, before the report was written: the
    // process can only have grown since, and by little.
    EXPECT_LE(stated, peak) << result.output;
    EXPECT_GE(stated, peak * 8 / 10) << result.output;
}

}  // namespace
}  // namespace vartomel::testing

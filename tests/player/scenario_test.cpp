// The scenario tests: each folder under tests/scenarios holds a small world
// in source form (world/), a key script (keys.txt) and the transcript the
// headless player must print for it (expected.txt); where the screen
// matters, also the last screen (expected-screen.txt). Each world is built
// with the world tool, played, and compared line by line.
//
// The comparison is the one vartomel-world test makes
// (player/transcript_check.hpp). After an intended change, scripts/bless-scenarios rewrites the
// expected files from what the game now prints (VARTOMEL_BLESS=1); review the diff.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "player/headless_player.hpp"
#include "player/transcript_check.hpp"
#include "tests/support/temp_dir.hpp"
#include "tool/world_tool_verbs.hpp"

namespace vartomel {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The transcript, with the ending or a runtime error that ended the run as
// its last line, as an author's test compares it.
struct Played {
    std::string transcript;
    std::string screen;
};

// A script whose first line names a start ("#! from: cellar with: lamp")
// begins there, as vartomel-world test and play begin it.
Played Play(const fs::path& scenario, const std::string& worldDir) {
    const std::string keys = ReadText(scenario / "keys.txt");
    const StartPoint start =
        ResolveStart(ParseScriptStart(keys), SourceIds((scenario / "world").string()));
    const HeadlessResult result = PlayHeadless(worldDir, keys, nullptr, start);
    return {ComparedTranscript(result), result.screen};
}

std::vector<fs::path> Scenarios() {
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(VARTOMEL_SCENARIOS))
        if (entry.is_directory()) folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());
    return folders;
}

TEST(Scenarios, EachPlaysAsItsTranscriptSays) {
    const bool bless = std::getenv("VARTOMEL_BLESS") != nullptr;
    const std::vector<fs::path> scenarios = Scenarios();
    ASSERT_FALSE(scenarios.empty());
    for (const fs::path& scenario : scenarios) {
        SCOPED_TRACE(scenario.filename().string());
        testing::TempDir built;
        std::ostringstream out, err;
        // Unchecked: some scenarios play worlds check refuses, to show what the engine does then.
        const int code = RunVartomelWorld(
            {"build", (scenario / "world").string(), "-o", built.Dir(), "--unchecked"}, out, err);
        ASSERT_EQ(code, kToolDone) << err.str();
        const Played played = Play(scenario, built.Dir());
        const fs::path screenFile = scenario / "expected-screen.txt";
        if (bless) {
            WriteText(scenario / "expected.txt", played.transcript);
            if (fs::exists(screenFile)) WriteText(screenFile, played.screen);
            continue;
        }
        const std::string difference =
            FirstDifference(ReadText(scenario / "expected.txt"), played.transcript);
        EXPECT_TRUE(difference.empty()) << "transcript differs at " << difference;
        if (fs::exists(screenFile)) {
            const std::string screenDifference =
                FirstDifference(ReadText(screenFile), played.screen);
            EXPECT_TRUE(screenDifference.empty()) << "screen differs at " << screenDifference;
        }
    }
}

}  // namespace
}  // namespace vartomel

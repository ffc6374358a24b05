// The studio's module's own work on a source: its diagnostics are check's
// lines, its start overrides the hero's, and its trace follows the hero.

#include "studio/studio_source.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "studio/hero_trace.hpp"
#include "studio/studio_json.hpp"
#include "tests/support/source_folder.hpp"

namespace vartomel {
namespace {

using testing::RunTool;
using testing::TempDir;
using testing::WriteText;

constexpr const char* kTwoRooms =
    "intro: Start.\n"
    "locations:\n"
    "  room: {description: Pokoj., exits: {north: hall}, items: [cup]}\n"
    "  hall: {description: Sin., exits: {south: room, north: out}}\n"
    "items:\n"
    "  cup: {name: Hrnek}\n";

std::string Folder(const TempDir& dir, const std::string& yaml) {
    WriteText(dir.Path() / "world.yaml", yaml);
    return dir.Path().string();
}

// The lines check prints before its count.
std::vector<std::string> CheckLines(const std::string& folder) {
    std::istringstream out(RunTool({"check", folder}).out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    lines.pop_back();
    return lines;
}

std::vector<std::string> TextsOf(const MessageLog& log) {
    std::vector<std::string> texts;
    for (const SourceMessage* message : log.InReportOrder())
        texts.push_back(FormatMessage(*message));
    return texts;
}

TEST(StudioSource, TellsWhatCheckTellsInItsOrder) {
    const struct {
        const char* what;
        std::string yaml;
    } cases[] = {
        {"a misspelt id",
         std::string(kTwoRooms).replace(std::string(kTwoRooms).find("hall}"), 4, "hal")},
        {"a syntax error", "intro: [Start.\n"},
        {"a warning only", std::string(kTwoRooms) + "  bowl: {name: Miska}\n"},
        {"a clean world", kTwoRooms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string folder = Folder(dir, c.yaml);
        const StudioWorld world = CheckStudioSource(folder);
        EXPECT_EQ(TextsOf(world.log), CheckLines(folder));
        EXPECT_EQ(world.compiled.has_value(), !world.log.HasErrors());
    }
}

TEST(StudioSource, DiagnosticsGiveThePlaceAndTheText) {
    TempDir dir;
    std::string yaml = kTwoRooms;
    yaml.replace(yaml.find("hall}"), 4, "hal");
    const StudioWorld world = CheckStudioSource(Folder(dir, yaml));
    const std::string json = DiagnosticsJson(world.log);
    EXPECT_NE(json.find("\"line\":3,\"column\":46,\"severity\":\"error\""), std::string::npos)
        << json;
    EXPECT_NE(json.find("unknown location \\\"hal\\\""), std::string::npos) << json;
    EXPECT_EQ(IdsJson(*world.source),
              "{\"locations\":[\"room\",\"hall\"],\"items\":[\"cup\"],\"creatures\":[]}");
}

TEST(StudioSource, AStartChosenIsWhereTheHeroBegins) {
    TempDir dir;
    const std::string folder = Folder(dir, kTwoRooms);
    const StudioWorld there = CheckStudioSource(folder, "hall");
    ASSERT_TRUE(there.compiled);
    EXPECT_EQ(there.compiled->files.hero.location.Get(), 2);
    const StudioWorld nowhere = CheckStudioSource(folder, "cellar");
    EXPECT_FALSE(nowhere.compiled);
}

TEST(HeroTrace, FollowsTheHeroCommandByCommand) {
    TempDir dir;
    const StudioWorld world = CheckStudioSource(Folder(dir, kTwoRooms));
    ASSERT_TRUE(world.compiled);
    const std::vector<std::string> commands = {"seber hrnek", "s", "j", "s", "s", "j"};
    const std::vector<HeroStep> steps = TraceHero(*world.compiled, commands);
    EXPECT_EQ(HeroTraceJson(steps),
              "[{\"location\":\"room\",\"carried\":[],\"end\":\"\"},"
              "{\"location\":\"room\",\"carried\":[\"cup\"],\"end\":\"\"},"
              "{\"location\":\"hall\",\"carried\":[\"cup\"],\"end\":\"\"},"
              "{\"location\":\"room\",\"carried\":[\"cup\"],\"end\":\"\"},"
              "{\"location\":\"hall\",\"carried\":[\"cup\"],\"end\":\"\"},"
              "{\"location\":\"hall\",\"carried\":[\"cup\"],\"end\":\"ending\"}]");
}

}  // namespace
}  // namespace vartomel

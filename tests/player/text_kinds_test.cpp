// docs/world-format.md says, for each kind of text, when the game shows it,
// with a world and what a player types and then reads. Each example is taken
// from the document itself, built and played by the game, and every line the
// document gives after a command must be a line the game showed for it.

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/source_folder.hpp"

namespace vartomel {
namespace {

namespace fs = std::filesystem;

struct Example {
    std::string world;
    // Each command with the lines the document gives after it.
    std::vector<std::pair<std::string, std::vector<std::string>>> play;
};

std::string Fenced(const std::string& text, std::size_t& at, const std::string& language) {
    const std::string open = "```" + language + "\n";
    const std::size_t start = text.find(open, at);
    if (start == std::string::npos) return {};
    const std::size_t from = start + open.size();
    const std::size_t end = text.find("```\n", from);
    at = end + 4;
    return text.substr(from, end - from);
}

std::vector<Example> Examples() {
    const std::string doc = testing::ReadText(
        fs::path(__FILE__).parent_path().parent_path().parent_path() / "docs" / "world-format.md");
    const std::size_t from = doc.find("## When each text shows\n");
    const std::size_t to = doc.find("\n## ", from + 1);
    const std::string section = doc.substr(from, to - from);
    std::vector<Example> examples;
    std::size_t at = 0;
    for (;;) {
        Example example;
        example.world = Fenced(section, at, "yaml");
        if (example.world.empty()) break;
        std::istringstream lines(Fenced(section, at, "text"));
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("> "))
                example.play.push_back({line.substr(2), {}});
            else if (!example.play.empty())
                example.play.back().second.push_back(line);
        }
        examples.push_back(std::move(example));
    }
    return examples;
}

// The transcript's lines after each "> " line, one list a command.
std::vector<std::vector<std::string>> Answers(const std::string& transcript) {
    std::vector<std::vector<std::string>> answers;
    std::istringstream lines(transcript);
    for (std::string line; std::getline(lines, line);) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.starts_with("> "))
            answers.emplace_back();
        else if (!answers.empty())
            answers.back().push_back(line);
    }
    return answers;
}

TEST(TextKinds, EachDocumentedExampleShowsWhatTheDocumentSays) {
    const std::vector<Example> examples = Examples();
    ASSERT_EQ(examples.size(), 11u);
    for (const Example& example : examples) {
        SCOPED_TRACE(example.world);
        const testing::SourceFolder folder(example.world);
        ASSERT_EQ(folder.Build().code, 0);
        std::string keys;
        for (const auto& [command, shown] : example.play) keys += command + "\n";
        const fs::path script = folder.dir.Path() / "play.keys";
        testing::WriteText(script, keys);
        const testing::ToolResult result =
            testing::RunTool({"play", folder.Out().string(), "--keys", script.string()});
        ASSERT_EQ(result.code, 0) << result.err;
        const auto answers = Answers(result.out);
        ASSERT_GE(answers.size(), example.play.size()) << result.out;
        for (std::size_t k = 0; k < example.play.size(); ++k)
            for (const std::string& line : example.play[k].second)
                EXPECT_NE(std::ranges::find(answers[k], line), answers[k].end())
                    << "> " << example.play[k].first << ": " << line << "\n"
                    << result.out;
    }
}

}  // namespace
}  // namespace vartomel

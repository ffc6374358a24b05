// The man pages say what the programs' help says: every verb of
// vartomel-world's table has its line in the synopsis and its entry among the
// commands, which names each option of the verb's usage and help; every
// option of vartomel --help has its entry; and man renders both pages
// without a warning.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tool/world_tool_verbs.hpp"

namespace vartomel::testing {
namespace {

std::filesystem::path ManPage(const char* name) {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "docs" /
           name;
}

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A line of the page as it reads: the request (".BI") and the quotes gone,
// "\-" a dash, and no font changes.
std::string Plain(std::string line) {
    if (line.starts_with(".")) {
        const std::size_t blank = line.find(' ');
        line = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    }
    std::string plain;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            if (line[i + 1] == '-') {
                plain += '-';
                ++i;
            } else if (line[i + 1] == 'f' && i + 2 < line.size()) {
                i += 2;
            } else {
                ++i;
            }
        } else if (line[i] != '"') {
            plain += line[i];
        }
    }
    return plain;
}

struct Page {
    std::vector<std::string> synopsis;
    // Each entry of a list (.TP): its tag line, then its text, as plain lines.
    std::vector<std::vector<std::string>> entries;
};

Page ReadPage(const std::filesystem::path& path) {
    Page page;
    std::istringstream lines(Read(path));
    std::string section;
    bool tag = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(".SH")) {
            section = Plain(line);
            tag = false;
            continue;
        }
        if (line.starts_with(".TP")) {
            page.entries.emplace_back();
            tag = true;
            continue;
        }
        if (section == "SYNOPSIS") {
            if (line == ".br")
                page.synopsis.emplace_back();
            else if (page.synopsis.empty())
                page.synopsis.push_back(Plain(line));
            else
                page.synopsis.back() += (page.synopsis.back().empty() ? "" : " ") + Plain(line);
        }
        if (tag) page.entries.back().push_back(Plain(line));
    }
    return page;
}

// The options a help text names: "-o" and "--strict" in the usage's
// arguments, and the options that start a line of the help's list.
std::set<std::string> OptionsOf(std::string_view arguments, std::string_view help) {
    std::set<std::string> options;
    const auto add = [&](std::string_view words) {
        std::istringstream in{std::string(words)};
        for (std::string word; in >> word;) {
            std::erase_if(word, [](char c) { return c == '[' || c == ']' || c == ','; });
            if (word.starts_with("-") && word.size() > 1 && word != "--") options.insert(word);
        }
    };
    add(arguments);
    std::istringstream lines{std::string(help)};
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("  -")) add(line.substr(0, line.find("  ", 2)));
    return options;
}

bool HasWord(const std::string& text, const std::string& word) {
    std::istringstream in(text);
    for (std::string each; in >> each;) {
        std::erase_if(each, [](char c) {
            return std::string_view("[]|,.;()").find(c) != std::string_view::npos;
        });
        if (each == word) return true;
    }
    return false;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(ManPages, TheToolsPageHasEveryVerbAndOptionOfItsHelp) {
    const Page page = ReadPage(ManPage("vartomel-world.1"));
    for (const ToolVerb* verb : kWorldToolVerbs) {
        const std::string name(verb->name);
        SCOPED_TRACE(name);
        bool inSynopsis = false;
        for (const std::string& line : page.synopsis)
            inSynopsis = inSynopsis || line.starts_with("vartomel-world " + name + " ") ||
                         line == "vartomel-world " + name;
        EXPECT_TRUE(inSynopsis) << Joined(page.synopsis);
        const std::vector<std::string>* entry = nullptr;
        for (const std::vector<std::string>& each : page.entries)
            if (!each.empty() && (each.front() == name || each.front().starts_with(name + " ")))
                entry = &each;
        if (entry == nullptr) {
            ADD_FAILURE() << "no entry for " << name << " among the commands";
            continue;
        }
        const std::string text = Joined(*entry);
        for (const std::string& option : OptionsOf(verb->arguments, verb->help))
            EXPECT_TRUE(HasWord(text, option)) << option << " is not in:\n" << text;
    }
}

TEST(ManPages, TheGamesPageHasEveryOptionOfItsHelp) {
    const ProgramResult help = RunProgram({VARTOMEL_BINARY, {"--help"}});
    ASSERT_EQ(help.exitCode, 0) << help.errors;
    const Page page = ReadPage(ManPage("vartomel.6"));
    std::string tags;
    for (const std::vector<std::string>& entry : page.entries)
        if (!entry.empty()) tags += entry.front() + "\n";
    const std::set<std::string> options = OptionsOf("", help.output);
    EXPECT_FALSE(options.empty()) << help.output;
    for (const std::string& option : options)
        EXPECT_TRUE(HasWord(tags, option)) << option << " has no entry among:\n" << tags;
}

TEST(ManPages, ManRendersEachWithoutAWarning) {
    for (const char* name : {"vartomel-world.1", "vartomel.6"}) {
        SCOPED_TRACE(name);
        const ProgramResult shown =
            RunProgram({"/usr/bin/man",
                        {"--warnings", "-E", "UTF-8", "-l", ManPage(name).string()},
                        {},
                        {},
                        {{"MANWIDTH", "80"}, {"MAN_KEEP_FORMATTING", ""}}});
        EXPECT_EQ(shown.exitCode, 0) << shown.errors;
        EXPECT_EQ(shown.errors, "");
        EXPECT_GT(shown.output.size(), 1000u);
    }
}

}  // namespace
}  // namespace vartomel::testing

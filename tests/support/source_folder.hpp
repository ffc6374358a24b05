#pragma once
// Helpers for the tests of the world source tools: a source folder written
// from a few strings, vartomel-world run in-process, a folder's files read
// into memory, and the example of docs/world-format.md.

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"
#include "tool/world_tool_verbs.hpp"

namespace vartomel::testing {

// A room with a cup and the way out: the smallest world the tool's file
// tests build, play and unpack.
inline constexpr const char* kSmallWorld =
    "intro: Start.\n"
    "locations:\n"
    "  room: {description: Pokoj., exits: {north: out}, items: [cup]}\n"
    "items:\n"
    "  cup: {name: Hrnek}\n";

struct ToolResult {
    int code = -1;
    std::string out, err;
};

inline ToolResult RunTool(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    ToolResult result;
    result.code = RunVartomelWorld(arguments, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every entry of a folder by name, with its bytes (a folder's as "<folder>").
inline std::map<std::string, std::string> FolderFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    if (!std::filesystem::is_directory(folder)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] =
            entry.is_directory() ? std::string("<folder>") : ReadText(entry.path());
    return files;
}

// A source folder in a temporary directory: world.yaml and, when given, help.txt and logo.txt.
struct SourceFolder {
    explicit SourceFolder(const std::string& worldYaml, const std::string& help = {},
                          const std::string& logo = {}) {
        WriteText(Source() / "world.yaml", worldYaml);
        if (!help.empty()) WriteText(Source() / "help.txt", help);
        if (!logo.empty()) WriteText(Source() / "logo.txt", logo);
    }
    std::filesystem::path Source() const { return dir.Path() / "source"; }
    std::filesystem::path Out() const { return dir.Path() / "world"; }
    ToolResult Build(const std::vector<std::string>& options = {}) const {
        std::vector<std::string> arguments = {"build", Source().string(), "-o", Out().string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return RunTool(arguments);
    }

    TempDir dir;
};

inline std::filesystem::path FormatDocument() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "docs" /
           "world-format.md";
}

// The anchors of the format document's headings, as a Markdown viewer makes
// them: "### Ids and numbers" is "ids-and-numbers", "## help.txt and
// logo.txt" is "helptxt-and-logotxt". Lines in fenced blocks are no headings.
inline std::set<std::string> FormatAnchors() {
    std::set<std::string> anchors;
    std::istringstream lines(ReadText(FormatDocument()));
    bool fenced = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("```")) fenced = !fenced;
        if (fenced || !line.starts_with("#")) continue;
        const std::size_t text = line.find_first_not_of('#');
        if (text == std::string::npos || line[text] != ' ') continue;
        std::string anchor;
        for (const char c : line.substr(text + 1)) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == ' ')
                anchor += '-';
            else if (std::isalnum(byte) || c == '-' || c == '_' || byte >= 0x80)
                anchor += static_cast<char>(std::tolower(byte));
        }
        anchors.insert(anchor);
    }
    return anchors;
}

// What is wrong with the tool's messages in `output` as an author reads
// them: a word written twice in a row ("characters characters"), or a
// message that names no section of the format document, or one it lacks.
// Empty when every message reads well.
inline std::string MessageFaults(const std::string& output) {
    static const std::set<std::string> anchors = FormatAnchors();
    const std::string see = "(see docs/world-format.md#";
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(": error: ") == std::string::npos &&
            line.find(": warning: ") == std::string::npos)
            continue;
        std::istringstream words(line);
        std::string word, last;
        while (words >> word) {
            if (word == last && std::isalpha(static_cast<unsigned char>(word[0])))
                return "\"" + word + "\" twice in: " + line;
            last = word;
        }
        const std::size_t at = line.rfind(see);
        if (at == std::string::npos) return "no section named in: " + line;
        const std::size_t start = at + see.size();
        const std::string anchor = line.substr(start, line.find(')', start) - start);
        if (!anchors.contains(anchor)) return "no heading makes #" + anchor + " in: " + line;
    }
    return {};
}

// The text of the fenced block after the heading "### `name`" in the format document.
inline std::string DocumentedFile(const std::string& name) {
    const std::string text = ReadText(FormatDocument());
    const std::size_t heading = text.find("### `" + name + "`");
    if (heading == std::string::npos) return {};
    const std::size_t fence = text.find("```", heading);
    const std::size_t start = text.find('\n', fence) + 1;
    const std::size_t end = text.find("\n```", start);
    return text.substr(start, end - start + 1);
}

}  // namespace vartomel::testing

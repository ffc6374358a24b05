#include "player/key_script.hpp"

#include <algorithm>
#include <array>

#include "platform/cp852.hpp"
#include "source/source_file.hpp"

namespace vartomel {

namespace {

// A character of 0 marks a key known by its scan code alone; typed characters are the other way
// round, with a scan code of 0.
constexpr KeyPress Extended(std::uint8_t scanCode) {
    return KeyPress{0, scanCode};
}

constexpr std::array kNamedKeys = {
    NamedKey{"Enter", {13, 0}},
    NamedKey{"Esc", {27, 0}},
    NamedKey{"Backspace", {8, 0}},
    NamedKey{"Tab", {9, 0}},
    NamedKey{"Up", Extended(scan::kUp)},
    NamedKey{"Down", Extended(scan::kDown)},
    NamedKey{"Left", Extended(scan::kLeft)},
    NamedKey{"Right", Extended(scan::kRight)},
    NamedKey{"Home", Extended(scan::kHome)},
    NamedKey{"End", Extended(scan::kEnd)},
    NamedKey{"PgUp", Extended(scan::kPageUp)},
    NamedKey{"PgDn", Extended(scan::kPageDown)},
    NamedKey{"Ins", Extended(scan::kInsert)},
    NamedKey{"Del", Extended(scan::kDelete)},
    NamedKey{"F1", Extended(scan::kF1)},
    NamedKey{"F2", Extended(scan::kF2)},
    NamedKey{"F3", Extended(scan::kF3)},
    NamedKey{"F4", Extended(scan::kF4)},
    NamedKey{"F5", Extended(scan::kF5)},
    NamedKey{"F6", Extended(scan::kF6)},
    NamedKey{"F7", Extended(scan::kF7)},
    NamedKey{"F8", Extended(scan::kF8)},
    NamedKey{"F9", Extended(scan::kF9)},
    NamedKey{"F10", Extended(scan::kF10)},
};

// The line without the blanks (and the CR of a CR LF) at its end; blanks at
// its start belong to the command.
std::string_view WithoutTrailingBlanks(std::string_view text) {
    const auto last = text.find_last_not_of(" \t\r");
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

std::vector<KeyPress> KeysNamed(std::string_view line, std::size_t lineNumber) {
    std::vector<KeyPress> keys;
    std::size_t at = 0;
    while (at < line.size()) {
        if (line[at] == ' ' || line[at] == '\t') {
            ++at;
            continue;
        }
        if (line[at] != '<')
            throw KeyScriptError(lineNumber, "a line of keys holds only <Key> names");
        const auto close = line.find('>', at);
        if (close == std::string_view::npos)
            throw KeyScriptError(lineNumber, "a key name is not closed with >");
        const std::string_view name = line.substr(at + 1, close - at - 1);
        bool known = false;
        for (const NamedKey& named : NamedKeys()) {
            if (named.name == name) {
                keys.push_back(named.key);
                known = true;
                break;
            }
        }
        if (!known) throw KeyScriptError(lineNumber, "unknown key <" + std::string(name) + ">");
        at = close + 1;
    }
    return keys;
}

std::vector<KeyPress> CommandKeys(std::string_view line, std::size_t lineNumber) {
    std::vector<KeyPress> keys;
    for (std::size_t at = 0; at < line.size();) {
        // The strict reading of world sources: an overlong form such as C0 AF
        // for "/" is no UTF-8, so it is not typed as the character it hides.
        const Utf8CodePoint point = DecodeUtf8At(line, at, Utf8Check::kStrict);
        if (!point.valid) throw KeyScriptError(lineNumber, "the command is not UTF-8");
        const char32_t code = point.code;
        at += point.length;
        const auto byte = UnicodeToCp852(code);
        if (!byte)
            throw KeyScriptError(lineNumber,
                                 "a character of the command has no code page 852 byte");
        // A tab is typed as the Tab key, which the command line takes as a blank.
        if (*byte < 32 && *byte != '\t')
            throw KeyScriptError(lineNumber, "a command holds no control characters but a tab");
        keys.push_back(KeyPress{*byte, 0});
    }
    keys.push_back(KeyPress{13, 0});
    return keys;
}

}  // namespace

std::span<const NamedKey> NamedKeys() {
    return kNamedKeys;
}

std::vector<ScriptLine> ParseKeyScript(std::string_view script) {
    std::vector<ScriptLine> lines;
    std::size_t lineNumber = 0;
    std::size_t at = 0;
    // The position may equal the size, which stands for a last line without a newline, perhaps an
    // empty one. For "a\nb" the starts are 0 and 2, then 4 ends the loop. An empty script makes
    // one pass and gives no lines.
    while (at <= script.size()) {
        const auto end = script.find('\n', at);
        const std::string_view raw =
            script.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        // Counted before blank and comment lines are skipped, so error messages give the line an
        // editor shows.
        ++lineNumber;
        at = end == std::string_view::npos ? script.size() + 1 : end + 1;
        const std::string_view line = WithoutTrailingBlanks(raw);
        const auto first = line.find_first_not_of(" \t");
        // Indentation does not hide the marker: "  # note" is a comment and "  <Up>" a line of
        // keys. A command therefore cannot begin with # or <.
        if (first == std::string_view::npos || line[first] == '#') continue;
        const bool namesKeys = line[first] == '<';
        lines.push_back({lineNumber, std::string(line), namesKeys,
                         namesKeys ? KeysNamed(line, lineNumber) : CommandKeys(line, lineNumber)});
    }
    return lines;
}

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

ScriptStart ParseScriptStart(std::string_view script) {
    ScriptStart start;
    const std::string_view line = script.substr(0, script.find('\n'));
    if (!line.starts_with("#!")) return start;
    const auto wrong = [] {
        return KeyScriptError(1,
                              "a first line \"#!\" names where the game begins, as "
                              "\"#! from: LOCATION with: ITEM,ITEM\"");
    };
    // The words "from:" and "with:" begin the two values, in either order.
    std::string_view rest = Trimmed(line.substr(2));
    if (rest.empty()) throw wrong();
    bool seenFrom = false;
    while (!rest.empty()) {
        const bool from = rest.starts_with("from:");
        if (!from && !rest.starts_with("with:")) throw wrong();
        if (from ? seenFrom : start.with.has_value()) throw wrong();
        rest.remove_prefix(5);
        std::size_t end = rest.size();
        for (const std::string_view key : {" from:", " with:", "\tfrom:", "\twith:"})
            end = std::min(end, rest.find(key));
        const std::string_view value = Trimmed(rest.substr(0, end));
        rest = Trimmed(rest.substr(end));
        if (from) {
            if (value.empty() || value.find_first_of(" \t,") != std::string_view::npos)
                throw wrong();
            start.from = std::string(value);
            seenFrom = true;
            continue;
        }
        std::vector<std::string> items;
        for (std::size_t at = 0; at <= value.size();) {
            const std::size_t comma = std::min(value.find(',', at), value.size());
            const std::string_view item = Trimmed(value.substr(at, comma - at));
            if (item.find_first_of(" \t") != std::string_view::npos) throw wrong();
            if (!item.empty()) items.emplace_back(item);
            at = comma + 1;
        }
        start.with = std::move(items);
    }
    return start;
}

}  // namespace vartomel

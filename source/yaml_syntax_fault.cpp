#include "source/yaml_syntax_fault.hpp"

#include <algorithm>
#include <vector>

#include "source/format_sections.hpp"

namespace vartomel {

namespace {

struct Line {
    int number = 0;  // from 1
    std::size_t start = 0;
    std::string_view text;  // without its line end
};

Line LineOf(const SourceFile& file, int number) {
    const std::size_t start = file.LineStart(static_cast<std::size_t>(number) - 1);
    std::size_t end = file.LineStart(static_cast<std::size_t>(number));
    const std::string_view bytes = file.Bytes();
    if (end > start && end <= bytes.size() && bytes[end - 1] == '\n') --end;
    if (end > start && bytes[end - 1] == '\r') --end;
    return {number, start, bytes.substr(start, end - start)};
}

std::size_t Indent(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? text.size() : first;
}

bool Blank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// The line without a comment (a '#' at its start or after a blank, outside a
// double-quoted text) and the blanks before it.
std::string_view WithoutComment(std::string_view text) {
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"' && (i == 0 || text[i - 1] != '\\')) quoted = !quoted;
        if (!quoted && text[i] == '#' && (i == 0 || text[i - 1] == ' ')) {
            text = text.substr(0, i);
            break;
        }
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// A line that YAML reads as a key of a map ("exits:", "north: a") or an
// entry of a list ("- a"), as a key of a world source is written: one word.
bool KeyLike(std::string_view text) {
    text.remove_prefix(Indent(text));
    if (text.starts_with("- ") || text == "-") return true;
    std::size_t i = 0;
    const auto letter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    };
    if (text.empty() || !letter(text[0])) return false;
    while (i < text.size() &&
           (letter(text[i]) || (text[i] >= '0' && text[i] <= '9') || text[i] == '-'))
        ++i;
    return i < text.size() && text[i] == ':' && (i + 1 == text.size() || text[i + 1] == ' ');
}

// A line that opens a block text: "key: |-", "- >" and the like.
struct BlockHeader {
    std::size_t keyIndent = 0;      // the indentation its lines must exceed
    std::size_t contentIndent = 0;  // given by an indentation digit, else 0
    std::string indicator;
    std::size_t column = 0;  // of the indicator, from 0
};

std::optional<BlockHeader> BlockHeaderOf(std::string_view line) {
    const std::string_view text = WithoutComment(line);
    const std::size_t start = text.find_last_of(' ');
    if (start == std::string_view::npos || start == 0) return std::nullopt;
    const std::string_view token = text.substr(start + 1);
    if (token.empty() || (token[0] != '|' && token[0] != '>') || token.size() > 3)
        return std::nullopt;
    int digit = 0;
    for (const char c : token.substr(1)) {
        if (c >= '1' && c <= '9' && digit == 0)
            digit = c - '0';
        else if (c != '+' && c != '-')
            return std::nullopt;
    }
    const std::size_t before = text.find_last_not_of(' ', start);
    if (before == std::string_view::npos || (text[before] != ':' && text[before] != '-'))
        return std::nullopt;
    BlockHeader header;
    header.indicator = std::string(token);
    header.column = start + 1;
    // Past the dashes of list entries to the key, or to the last dash for
    // a block text that is itself an entry ("- |").
    std::size_t i = Indent(text);
    std::size_t parent = i;
    while (i < text.size() && text[i] == '-' && i + 1 < text.size() && text[i + 1] == ' ') {
        parent = i;
        i = std::min(text.find_first_not_of(' ', i + 1), text.size());
    }
    header.keyIndent = i == header.column ? parent : i;
    if (digit > 0) header.contentIndent = header.keyIndent + static_cast<std::size_t>(digit);
    return header;
}

std::string Place(const SourceFile& file, std::size_t offset) {
    const SourcePlace at = file.PlaceAt(offset);
    return std::to_string(at.line) + ":" + std::to_string(at.column);
}

std::string Spaces(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " space" : " spaces");
}

// The lines of a block text indented too little: the first of them is
// read as a plain text that runs on to the next key, where yaml-cpp stops.
std::optional<YamlSyntaxFault> BlockTextFault(const SourceFile& file, int noticed) {
    const int lowest = std::max(1, noticed - kYamlFaultLinesLookedAt);
    for (int b = noticed - 1; b >= lowest; --b) {
        const Line headerLine = LineOf(file, b);
        const std::optional<BlockHeader> header = BlockHeaderOf(headerLine.text);
        if (!header) continue;
        std::size_t content = header->contentIndent;
        for (int f = b + 1; f <= noticed; ++f) {
            const Line line = LineOf(file, f);
            if (Blank(line.text)) continue;
            const std::size_t indent = Indent(line.text);
            const bool first = content == 0;
            if (first && indent > header->keyIndent) {
                content = indent;
                continue;
            }
            if (indent >= content && !first) continue;
            // The text ends above this line. A key or a list entry may
            // follow it there; anything else is a line of the text.
            if (KeyLike(line.text)) return std::nullopt;
            for (int between = f + 1; between < noticed; ++between)
                if (KeyLike(LineOf(file, between).text)) return std::nullopt;
            const std::string begun = "the text begun with \"" + header->indicator + "\" at " +
                                      Place(file, headerLine.start + header->column);
            const std::size_t wanted = first ? header->keyIndent + 2 : content;
            YamlSyntaxFault fault;
            fault.at = file.PlaceAt(line.start + indent);
            fault.section = format_section::kTexts;
            fault.text =
                first ? "this line is to be the first of " + begun +
                            ", but the lines of a block text are indented more than its key, "
                            "which stands " +
                            Spaces(header->keyIndent) + " in: indent every line of the text by " +
                            Spaces(wanted)
                      : "this line is indented " + Spaces(indent) + ", less than the " +
                            std::to_string(content) + " of the lines of " + begun +
                            " above it, so the text ends before it: indent it by " +
                            Spaces(wanted) + " as they are";
            return fault;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// A double-quoted text begun on one of the lines from `first` to `last`
// and never closed (a line with an odd number of quotes), which runs on to
// the end of the flow it stands in.
std::optional<YamlSyntaxFault> UnclosedQuote(const SourceFile& file, int first, int last) {
    for (int n = first; n <= last; ++n) {
        const Line line = LineOf(file, n);
        std::optional<std::size_t> open;
        for (std::size_t i = 0; i < line.text.size(); ++i)
            if (line.text[i] == '"' && (i == 0 || line.text[i - 1] != '\\'))
                open = open ? std::nullopt : std::optional<std::size_t>(i);
        if (open)
            return YamlSyntaxFault{file.PlaceAt(line.start + *open),
                                   "this quoted text is not closed: end it with \"",
                                   format_section::kTexts};
    }
    return std::nullopt;
}

// The "[" or "{" that is never closed, looking back from where yaml-cpp
// found the end of the file (or of the flow) without it.
std::optional<YamlSyntaxFault> UnclosedFlow(const SourceFile& file, std::size_t noticedOffset,
                                            char open, char close) {
    const SourcePlace noticed = file.PlaceAt(noticedOffset);
    const int lowest = std::max(1, noticed.line - kYamlFaultLinesLookedAt);
    int pending = 0;
    for (int n = noticed.line; n >= lowest; --n) {
        const Line line = LineOf(file, n);
        const std::string_view text = WithoutComment(line.text);
        std::vector<std::size_t> brackets;
        bool quoted = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '"' && (i == 0 || text[i - 1] != '\\')) quoted = !quoted;
            if (!quoted && (text[i] == open || text[i] == close)) brackets.push_back(i);
        }
        for (auto it = brackets.rbegin(); it != brackets.rend(); ++it) {
            if (text[*it] == close) {
                ++pending;
            } else if (pending > 0) {
                --pending;
            } else {
                if (auto quote = UnclosedQuote(file, n, noticed.line)) return quote;
                const bool list = open == '[';
                return YamlSyntaxFault{file.PlaceAt(line.start + *it),
                                       std::string("this \"") + open +
                                           "\" is not closed: end the " + (list ? "list" : "map") +
                                           " with \"" + close + "\" (YAML reached " +
                                           std::to_string(noticed.line) + ":" +
                                           std::to_string(noticed.column) + " without finding it)",
                                       format_section::kAtAGlance};
            }
        }
    }
    return std::nullopt;
}

struct Advice {
    std::string_view message;  // yaml-cpp's, or how it starts
    std::string_view advice;
};

// What to write for the syntax errors an author commonly meets.
constexpr Advice kAdvice[] = {
    {"illegal map value",
     "a text that holds \": \" is quoted (name: \"Sud: starý\"), and a key stands at the "
     "indentation of the keys beside it"},
    {"end of sequence flow not found",
     "end the list with \"]\", and quote a text in it that holds \", \" or \": \""},
    {"end of map flow not found",
     "end the map with \"}\", and quote a text in it that holds \", \" or \": \" "
     "({description: \"Na stole: kniha.\"})"},
    {"illegal EOF in scalar", "end the quoted text with the quote it begins with"},
    {"illegal block entry",
     "a list entry (\"- \") stands under a key, indented more than it, among entries alone"},
    {"end of map not found",
     "the keys of one map stand at one indentation, and a text that holds \": \" is quoted"},
    {"unknown escape character",
     "a double-quoted text writes a backslash as \"\\\\\" and knows the escapes \\n, \\t, \\\" "
     "and \\xNN; or quote it with ' instead"},
};

}  // namespace

YamlSyntaxFault FindYamlSyntaxFault(const SourceFile& file, std::size_t noticedOffset,
                                    const std::string& message) {
    const SourcePlace noticed = file.PlaceAt(noticedOffset);
    if (noticed.line >= 1) {
        if (auto fault = BlockTextFault(file, noticed.line)) return *fault;
        if (message.starts_with("end of sequence flow not found"))
            if (auto fault = UnclosedFlow(file, noticedOffset, '[', ']')) return *fault;
        if (message.starts_with("end of map flow not found"))
            if (auto fault = UnclosedFlow(file, noticedOffset, '{', '}')) return *fault;
    }
    std::string text = "YAML syntax: " + message;
    for (const Advice& advice : kAdvice)
        if (message.starts_with(advice.message)) {
            text += ": ";
            text += advice.advice;
        }
    return {noticed, text, format_section::kAtAGlance};
}

}  // namespace vartomel

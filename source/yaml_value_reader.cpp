#include "source/yaml_value_reader.hpp"

#include <cstdio>

#include "platform/cp852.hpp"
#include "source/closest_characters.hpp"
#include "source/nearest_word.hpp"
#include "source/source_reader.hpp"

namespace vartomel {

namespace {

// A text may be as long as the file: its reading looks for a stop signal
// every so many bytes.
constexpr std::size_t kTextBytesBetweenStopPolls = std::size_t{64} << 10;

}  // namespace

std::string CodeText(char32_t code) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
    return hex;
}

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

std::string StandIn(std::string_view text) {
    if (text.find('"') == std::string_view::npos) return Quoted(text);
    return "'" + std::string(text) + "'";
}

std::string YamlValueReader::PlaceText(SourcePlace at) {
    return std::to_string(at.line) + ":" + std::to_string(at.column);
}

const char* YamlValueReader::Placeholder(ValueKind kind) {
    switch (kind) {
        case ValueKind::kText:
        case ValueKind::kName:
            return "TEXT";
        case ValueKind::kFlag:
            return "true";
        case ValueKind::kNumber:
            return "N";
        default:
            return "ID";
    }
}

void YamlValueReader::UnknownKey(const YamlNode& key, const std::string& known,
                                 const std::string& what) {
    // A line of a block text indented as the keys are is read as a key
    // without a value: the words tell it from a misspelt key.
    if (key.plain && key.scalar.find(' ') != std::string::npos) {
        Error(key.at,
              "the line " + Quoted(key.scalar) + " stands among the keys of " + what +
                  ", but a key is one word: if it belongs to a text, indent it as the text's "
                  "other lines, deeper than the text's key",
              format_section::kTexts);
        return;
    }
    std::vector<std::string> keys;
    for (std::size_t start = 0; start < known.size();) {
        const std::size_t end = std::min(known.find(", ", start), known.size());
        keys.push_back(known.substr(start, end - start));
        start = end + 2;
    }
    Error(key.at, "unknown key " + Quoted(key.scalar) + " in " + what +
                      DidYouMean(key.scalar, keys) + " (known: " + known + ")");
}

bool YamlValueReader::IdSyntax(const YamlNode& node, const std::string& what) {
    if (!node.IsScalar() || !node.plain || !IsValidId(node.scalar)) {
        Error(node.at,
              "an id in " + what +
                  " is a word of ASCII letters, digits, '_' and '-' that starts "
                  "with a letter or '_' (at most 64 characters)",
              format_section::kIds);
        return false;
    }
    return true;
}

SourceRef YamlValueReader::Ref(const YamlNode& node, const std::string& what) {
    if (!IdSyntax(node, what)) return {{}, node.at};
    Count(node.at, HeapBytesOf(node.scalar));
    return {node.scalar, node.at};
}

std::vector<SourceRef> YamlValueReader::RefList(const YamlNode& node, const std::string& what) {
    std::vector<SourceRef> refs;
    if (node.IsNull()) return refs;
    if (!node.IsSequence()) {
        Error(node.at, what + " must be a list of ids, not " + node.KindName());
        return refs;
    }
    for (const YamlNode& item : node.children) {
        StopIfSignalled();
        SourceRef ref = Ref(item, what);
        if (ref.id.empty()) continue;
        Grow(refs, item.at);
        refs.push_back(std::move(ref));
    }
    return refs;
}

std::optional<std::int64_t> YamlValueReader::Integer(const YamlNode& node, std::int64_t lowest,
                                                     std::int64_t highest,
                                                     const std::string& what) {
    const std::string range = std::to_string(lowest) + ".." + std::to_string(highest);
    if (!node.IsScalar() || !node.plain || node.scalar.empty()) {
        Error(node.at, what + " must be a whole number in " + range);
        return std::nullopt;
    }
    std::size_t i = node.scalar[0] == '-' ? 1 : 0;
    if (i == node.scalar.size() || node.scalar.size() - i > 12) {
        Error(node.at, what + " must be a whole number in " + range);
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (; i < node.scalar.size(); ++i) {
        const char c = node.scalar[i];
        if (c < '0' || c > '9') {
            Error(node.at, what + " must be a whole number in " + range);
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (node.scalar[0] == '-') value = -value;
    if (value < lowest || value > highest) {
        Error(node.at, what + " is " + node.scalar + ", out of range " + range);
        return std::nullopt;
    }
    return value;
}

bool YamlValueReader::Boolean(const YamlNode& node, const std::string& what) {
    if (node.IsScalar() && node.plain && (node.scalar == "true" || node.scalar == "false"))
        return node.scalar == "true";
    Error(node.at, what + " must be true or false");
    return false;
}

SourcePlace YamlValueReader::CharacterPlace(const YamlNode& node, std::string_view utf8) const {
    const std::string_view bytes = file_.Bytes();
    const std::size_t start = std::min<std::size_t>(node.offset, bytes.size());
    const std::size_t stretch = 16 * node.scalar.size() + 4096;
    const std::size_t found = bytes.substr(start, stretch).find(utf8);
    return found == std::string_view::npos ? node.at : file_.PlaceAt(start + found);
}

SourceText YamlValueReader::Text(const YamlNode& node, TextKind kind, const std::string& what) {
    SourceText text{{}, node.at};
    if (node.IsNull()) return text;
    if (!node.IsScalar()) {
        Error(node.at, what + " must be a text, not " + node.KindName());
        return text;
    }
    const std::string_view utf8 = node.scalar;
    // Code page 852 takes no more bytes than UTF-8.
    text.bytes.reserve(utf8.size());
    Count(node.at, HeapBytesOf(text.bytes));
    // A typographic character written as its closest ones is told once a text.
    bool stoodIn = false;
    std::size_t i = 0;
    std::size_t nextPoll = 0;
    while (i < utf8.size()) {
        if (i >= nextPoll) {
            StopIfSignalled();
            nextPoll = i + kTextBytesBetweenStopPolls;
        }
        const std::size_t start = i;
        const Utf8CodePoint point = DecodeUtf8At(utf8, i, Utf8Check::kStrict);
        if (!point.valid) {
            Error(node.at, what + " is not valid UTF-8", format_section::kTexts);
            return text;
        }
        const char32_t code = point.code;
        i += point.length;
        const std::string_view character = utf8.substr(start, i - start);
        if (kind == TextKind::kText && code == U'\n') {
            text.bytes += '\r';
            continue;
        }
        if (code == 0 || code == U'\r' ||
            (kind != TextKind::kText && (code < 0x20 || code == 0x7F))) {
            Error(CharacterPlace(node, character),
                  kind != TextKind::kText
                      ? what + " holds a control character; " +
                            (kind == TextKind::kName ? "a name" : "an engine text") +
                            " is one line of printable characters"
                      : what +
                            " holds a control character (a zero byte or a carriage return); "
                            "write line ends as line breaks",
                  format_section::kTexts);
            return text;
        }
        const auto byte = UnicodeToCp852(code);
        if (!byte) {
            if (const std::string_view closest = ClosestCp852(code); !closest.empty()) {
                if (!stoodIn)
                    Warning(CharacterPlace(node, character),
                            what + " holds " + Quoted(character) + " (" + CodeText(code) +
                                "), which code page 852 has no byte for; it is written as " +
                                StandIn(closest) + ", here and further on",
                            format_section::kTexts);
                stoodIn = true;
                text.bytes += closest;
                continue;
            }
            Error(CharacterPlace(node, character),
                  what + " holds " + Quoted(character) + " (" + CodeText(code) +
                      "), which code page 852 has no byte for",
                  format_section::kTexts);
            return text;
        }
        text.bytes += static_cast<char>(*byte);
    }
    const std::size_t limit = kind == TextKind::kName ? kNameCapacity : kTextCapacity;
    if (text.bytes.size() > limit) {
        const std::size_t excess = text.bytes.size() - limit;
        const std::string over =
            std::to_string(excess) + (excess == 1 ? " character" : " characters");
        Error(node.at,
              what + " is " + std::to_string(text.bytes.size()) +
                  (kind == TextKind::kName
                       ? " characters long; a name holds at most " + std::to_string(limit)
                       : " bytes in code page 852; a text holds at most " + std::to_string(limit)) +
                  ": shorten it by " + over,
              format_section::kTexts);
        text.bytes.resize(limit);
    }
    return text;
}

}  // namespace vartomel

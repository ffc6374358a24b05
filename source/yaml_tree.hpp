#pragma once
// world.yaml as a small tree: maps (in the order written, duplicate keys
// kept so that they can be reported), sequences and scalars, each with the
// place it starts at. yaml-cpp does the parsing; aliases are refused, since a
// world source has no use for them and a chain of them could multiply a
// file's content.
//
// Every node counts against the reading's budget (reading_budget.hpp), and
// the parse looks for a stop signal at every node and every 64 KiB of input
// (stop_signals.hpp): yaml-cpp reads the file through a buffer that hands it
// on in such pieces, so that even one vast scalar is no uninterrupted call.

#include <cstdint>
#include <string>
#include <vector>

#include "source/reading_budget.hpp"
#include "source/source_file.hpp"
#include "source/source_messages.hpp"

namespace vartomel {

struct YamlNode {
    enum class Kind : std::uint8_t { kNull, kScalar, kSequence, kMap };

    Kind kind = Kind::kNull;
    // A plain scalar (neither quoted nor a block): only these can be numbers,
    // booleans and ids.
    bool plain = false;
    // A sequence or map written in flow style ([a, b] or {k: v}).
    bool flow = false;
    SourcePlace at;
    // Where the node starts in the file's bytes (32 bits, as SourceFile's).
    std::uint32_t offset = 0;
    std::string scalar;
    // A sequence's items; a map's keys and values, alternating.
    std::vector<YamlNode> children;

    bool IsMap() const { return kind == Kind::kMap; }
    bool IsSequence() const { return kind == Kind::kSequence; }
    bool IsScalar() const { return kind == Kind::kScalar; }
    bool IsNull() const { return kind == Kind::kNull; }
    std::size_t MapSize() const { return children.size() / 2; }
    const YamlNode& Key(std::size_t k) const { return children[2 * k]; }
    const YamlNode& Value(std::size_t k) const { return children[2 * k + 1]; }
    // What the node is, for messages: "a map", "a list", "a text", "nothing".
    const char* KindName() const;
};

// Parses the file's one YAML document. A syntax error, a second document or
// an alias is an error in the log at its place, and throws SourceStop; so
// does a tree that goes past the budget. An empty file is a null node.
YamlNode ParseYaml(const SourceFile& file, ReadingBudget& budget, MessageLog& log);

}  // namespace vartomel

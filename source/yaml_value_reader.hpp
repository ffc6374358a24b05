#pragma once
// Reading the values of world.yaml: maps of the keys a schema table names,
// maps of ids, lists, ids, numbers, flags and texts in code page 852. Each
// wrong value is an error at its place that says what to write instead, and
// reading goes on, so that one run shows every mistake of the file.
//
// The records read count against the reading's budget (reading_budget.hpp)
// as the tree's nodes did: past it, reading stops with an error there. The
// loops over maps and lists look for a stop signal at every entry.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "source/format_sections.hpp"
#include "source/reading_budget.hpp"
#include "source/source_file.hpp"
#include "source/stop_signals.hpp"
#include "source/world_schema.hpp"
#include "source/yaml_tree.hpp"

namespace vartomel {

enum class TextKind {
    kText,  // a text of the world: several lines, a line break is CR
    kName,  // a name: one line of printable characters, at most 30
    kLine,  // an engine text: one line of printable characters
};

std::string Quoted(std::string_view text);

// A character by its code point, as a message names it: "U+201E".
std::string CodeText(char32_t code);
// What stands for a character, quoted so that a quote stays readable: '"' or "'".
std::string StandIn(std::string_view text);

class YamlValueReader {
  public:
    YamlValueReader(const SourceFile& file, ReadingBudget& budget, MessageLog& log)
        : file_(file), budget_(budget), log_(log) {}

    // An error or warning points to the section of the format that
    // describes the part being read (InSection), or to the one given.
    void Error(SourcePlace at, std::string text) { Error(at, std::move(text), section_); }
    void Error(SourcePlace at, std::string text, std::string_view section) {
        log_.Error(file_.Name(), at, std::move(text), section);
    }
    void Warning(SourcePlace at, std::string text, std::string_view section) {
        log_.Warning(file_.Name(), at, std::move(text), section);
    }
    // The section of docs/world-format.md that describes what is read while
    // it lives (format_sections.hpp).
    class InSection {
      public:
        InSection(YamlValueReader& reader, std::string_view section)
            : reader_(reader), before_(reader.section_) {
            reader.section_ = section;
        }
        ~InSection() { reader_.section_ = before_; }
        InSection(const InSection&) = delete;
        InSection& operator=(const InSection&) = delete;

      private:
        YamlValueReader& reader_;
        std::string_view before_;
    };
    // Counts a record made for the value at `at`; past the budget, an error
    // there and SourceStop.
    void Count(SourcePlace at, std::size_t bytes) {
        if (budget_.Take(bytes)) return;
        Error(at, budget_.Refusal(), format_section::kFiles);
        throw SourceStop{};
    }
    // Makes room in a list of records for one more, counted as the list
    // grows: the old block and the new one both while the records move.
    template <typename T>
    void Grow(std::vector<T>& list, SourcePlace at) {
        const std::size_t before = list.capacity();
        if (list.size() < before) return;
        const std::size_t after = std::max<std::size_t>(1, 2 * before);
        Count(at, after * sizeof(T));
        list.reserve(after);
        budget_.Give(before * sizeof(T));
    }

    // Calls field(row, value) for each key of a map that the table names; an
    // unknown or repeated key is an error, and so is a required key left
    // out. A null node is an empty map. False when the node is no map.
    template <typename Record, typename Field>
    bool Fields(const YamlNode& node, std::span<const SchemaKey<Record>> table,
                const std::string& what, Field&& field) {
        return Fields(node, table, what, field,
                      [](const SchemaKey<Record>&, const YamlNode&, SourcePlace) {});
    }
    // The same, calling repeated(row, value, place of the key) for a key
    // written again, whose value is not read.
    template <typename Record, typename Field, typename Repeated>
    bool Fields(const YamlNode& node, std::span<const SchemaKey<Record>> table,
                const std::string& what, Field&& field, Repeated&& repeated) {
        if (node.IsNull()) return MissingKeys(node, table, {}, what);
        if (!node.IsMap()) {
            Error(node.at, what + " must be a map of keys and values, not " + node.KindName());
            return false;
        }
        std::map<std::string, SourcePlace, std::less<>> seen;
        for (std::size_t k = 0; k < node.MapSize(); ++k) {
            StopIfSignalled();
            const YamlNode& key = node.Key(k);
            if (!key.IsScalar()) {
                Error(key.at, "a key of " + what + " must be a single word");
                continue;
            }
            const SchemaKey<Record>* row = nullptr;
            for (const SchemaKey<Record>& known : table)
                if (known.key == key.scalar) row = &known;
            if (row == nullptr) {
                UnknownKey(key, KeyList(table), what);
                continue;
            }
            if (const auto it = seen.find(key.scalar); it != seen.end()) {
                Cause(key.at, "key " + Quoted(key.scalar) + " is written twice in " + what +
                                  " (first at " + PlaceText(it->second) + "): " +
                                  (node.Value(k).IsMap() || node.Value(k).IsSequence()
                                       ? "what stands under it here is not read; write it all "
                                         "under the first one"
                                       : "this value is not read; keep one of the two"));
                repeated(*row, node.Value(k), key.at);
                continue;
            }
            seen.emplace(key.scalar, key.at);
            field(*row, node.Value(k));
        }
        std::vector<std::string_view> present;
        for (const auto& [key, at] : seen) present.push_back(key);
        return MissingKeys(node, table, present, what);
    }

    // Reads a value the table says where to put: a text, a flag, a list of
    // ids or an id. False for a key that is read by hand.
    template <typename Record>
    bool Plain(const SchemaKey<Record>& row, const YamlNode& value, Record& record,
               const std::string& of) {
        const std::string what = Noun(row, of);
        if (row.text) {
            record.*row.text =
                Text(value, row.kind == ValueKind::kName ? TextKind::kName : TextKind::kText, what);
        } else if (row.flag) {
            record.*row.flag = Boolean(value, what);
        } else if (row.refs) {
            record.*row.refs = RefList(value, what);
        } else if (row.ref) {
            record.*row.ref = Ref(value, what);
        } else {
            return false;
        }
        return true;
    }

    // "the take text of item knife"; a flag or an entry's key is named alone.
    template <typename Record>
    static std::string Noun(const SchemaKey<Record>& row, const std::string& of) {
        if (row.noun.empty()) return std::string(row.key);
        return of.empty() ? std::string(row.noun) : std::string(row.noun) + " of " + of;
    }

    // Calls entry(id, place, value) for each entry of a map of ids; a bad or
    // repeated id is an error.
    template <typename Entry>
    void IdMap(const YamlNode& node, const std::string& what, Entry&& entry) {
        if (node.IsNull()) return;
        if (!node.IsMap()) {
            Error(node.at, what + " must be a map of ids, not " + node.KindName());
            return;
        }
        std::map<std::string, SourcePlace, std::less<>> seen;
        for (std::size_t k = 0; k < node.MapSize(); ++k) {
            StopIfSignalled();
            const YamlNode& key = node.Key(k);
            if (!IdSyntax(key, what)) continue;
            if (const auto it = seen.find(key.scalar); it != seen.end()) {
                Cause(key.at,
                      "duplicate id " + Quoted(key.scalar) + " in " + what + " (first at " +
                          PlaceText(it->second) +
                          "): this entry is not read; give it an id of its own",
                      format_section::kIds);
                continue;
            }
            seen.emplace(key.scalar, key.at);
            Count(key.at, kMapEntryBytes + HeapBytesOf(key.scalar));
            entry(key.scalar, key.at, node.Value(k));
        }
    }

    template <typename Each>
    void List(const YamlNode& node, const std::string& what, Each&& each) {
        if (node.IsNull()) return;
        if (!node.IsSequence()) {
            Error(node.at, what + " must be a list, not " + node.KindName());
            return;
        }
        for (const YamlNode& item : node.children) {
            StopIfSignalled();
            each(item);
        }
    }

    bool IdSyntax(const YamlNode& node, const std::string& what);
    SourceRef Ref(const YamlNode& node, const std::string& what);
    std::vector<SourceRef> RefList(const YamlNode& node, const std::string& what);
    std::optional<std::int64_t> Integer(const YamlNode& node, std::int64_t lowest,
                                        std::int64_t highest, const std::string& what);
    bool Boolean(const YamlNode& node, const std::string& what);
    SourceText Text(const YamlNode& node, TextKind kind, const std::string& what);

    static std::string PlaceText(SourcePlace at);

  private:
    // An error that makes others, reported before them.
    void Cause(SourcePlace at, std::string text, std::string_view section = {}) {
        SourceMessage message{Severity::kError, file_.Name(), at, {}, std::move(text)};
        message.section = section.empty() ? section_ : section;
        message.cause = true;
        log_.Add(std::move(message));
    }

    // What an entry of a std::map of ids and places takes, beside its id's text.
    static constexpr std::size_t kMapEntryBytes =
        4 * sizeof(void*) + sizeof(std::string) + sizeof(SourcePlace);

    // The place of a character of a scalar: the first time it occurs in the
    // file from the scalar's start, within a stretch of the file some times
    // the scalar's length, so that the search costs no more than the scalar
    // (an escaped character is not found and gets the scalar's place).
    SourcePlace CharacterPlace(const YamlNode& node, std::string_view utf8) const;
    void UnknownKey(const YamlNode& key, const std::string& known, const std::string& what);

    template <typename Record>
    bool MissingKeys(const YamlNode& node, std::span<const SchemaKey<Record>> table,
                     const std::vector<std::string_view>& present, const std::string& what) {
        std::string missing, example;
        for (const SchemaKey<Record>& row : table) {
            if (!row.required) continue;
            example +=
                (example.empty() ? "" : ", ") + std::string(row.key) + ": " + Placeholder(row.kind);
            bool found = false;
            for (const std::string_view key : present) found = found || key == row.key;
            if (!found) missing += (missing.empty() ? "" : " and ") + std::string(row.key);
        }
        if (missing.empty()) return node.IsMap() || node.IsNull();
        Error(node.at, what + " lacks its " + missing + "; write it as {" + example + "}");
        return false;
    }
    static const char* Placeholder(ValueKind kind);

    const SourceFile& file_;
    ReadingBudget& budget_;
    MessageLog& log_;
    std::string_view section_ = format_section::kAtAGlance;
};

}  // namespace vartomel

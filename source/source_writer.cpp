#include "source/source_writer.hpp"

#include <cstdio>

#include "platform/cp852.hpp"
#include "source/source_reader.hpp"
#include "source/world_schema.hpp"

namespace vartomel {

namespace {

// The text in UTF-8 as the source writes it: a line break for each CR.
std::string Utf8Of(std::string_view cp852) {
    std::string out;
    out.reserve(cp852.size() + cp852.size() / 4);
    for (const char c : cp852) {
        if (c == '\r') {
            out += '\n';
        } else {
            AppendUtf8(out, Cp852ToUnicode(static_cast<std::uint8_t>(c)));
        }
    }
    return out;
}

bool IsNullWord(std::string_view text) {
    for (const std::string_view word :
         {"null",  "Null", "NULL", "~",   "true", "True", "TRUE", "false", "False",
          "FALSE", "yes",  "Yes",  "YES", "no",   "No",   "NO",   "on",    "On",
          "ON",    "off",  "Off",  "OFF", "y",    "Y",    "n",    "N"})
        if (text == word) return true;
    return false;
}

// Whether the code page 852 text can stand unquoted after "key: ": letters,
// digits, spaces inside and a few marks that YAML gives no meaning there.
bool PlainSafe(std::string_view cp852) {
    if (cp852.empty() || cp852.front() == ' ' || cp852.back() == ' ' || IsNullWord(cp852))
        return false;
    const auto first = static_cast<std::uint8_t>(cp852.front());
    const bool letterOrDigit = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') ||
                               (first >= '0' && first <= '9') || first >= 0x80;
    if (!letterOrDigit) return false;
    for (const char c : cp852) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte >= 0x80) {
            // The non-breaking space and the soft hyphen look like nothing: quoted.
            if (byte == 0xFF || byte == 0xF0) return false;
            continue;
        }
        const bool ok = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                        (byte >= '0' && byte <= '9') ||
                        std::string_view(" .,;!?()'-/+=_%").find(c) != std::string_view::npos;
        if (!ok) return false;
    }
    return true;
}

std::string DoubleQuoted(std::string_view cp852) {
    std::string out = "\"";
    for (const char c : cp852) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\r') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        } else {
            AppendUtf8(out, Cp852ToUnicode(byte));
        }
    }
    return out + "\"";
}

// Whether the text can be a literal block: more than one line, nothing but
// printable characters, and a first line that does not begin with a space.
bool LiteralSafe(std::string_view cp852) {
    if (cp852.find('\r') == std::string_view::npos) return false;
    if (cp852.front() == '\r' || cp852.front() == ' ') return false;
    for (const char c : cp852) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (c != '\r' && (byte < 0x20 || byte == 0x7F)) return false;
    }
    return true;
}

std::string Inline(std::string_view cp852) {
    return PlainSafe(cp852) ? Utf8Of(cp852) : DoubleQuoted(cp852);
}

class Writer {
  public:
    std::string Take() { return std::move(out_); }

    void Line(std::size_t indent, std::string_view text) {
        out_.append(indent, ' ');
        out_ += text;
        out_ += '\n';
    }
    void Text(std::size_t indent, std::string_view key, const SourceText& text,
              bool evenEmpty = false) {
        if (text.bytes.empty() && !evenEmpty) return;
        out_.append(indent, ' ');
        out_ += key;
        out_ += ':';
        out_ += YamlTextValue(text.bytes, indent);
    }
    void Flag(std::size_t indent, std::string_view key, bool value, bool byDefault) {
        if (value != byDefault) Line(indent, std::string(key) + ": " + (value ? "true" : "false"));
    }
    void Ids(std::size_t indent, std::string_view key, const std::vector<SourceRef>& refs,
             bool evenEmpty = false) {
        if (refs.empty() && !evenEmpty) return;
        Line(indent, std::string(key) + ": " + IdList(refs));
    }
    // Writes a value the schema table says where to find: a text, a flag, a
    // list of ids or an id. False for a key written by hand.
    template <typename Record>
    bool Plain(std::size_t indent, const SchemaKey<Record>& row, const Record& record) {
        if (row.text) {
            Text(indent, row.key, record.*row.text);
        } else if (row.flag) {
            Flag(indent, row.key, record.*row.flag, row.flagDefault);
        } else if (row.refs) {
            Ids(indent, row.key, record.*row.refs);
        } else if (row.ref) {
            Line(indent, std::string(row.key) + ": " + (record.*row.ref).id);
        } else {
            return false;
        }
        return true;
    }
    static std::string IdList(const std::vector<SourceRef>& refs) {
        std::string list = "[";
        for (std::size_t k = 0; k < refs.size(); ++k) list += (k ? ", " : "") + refs[k].id;
        return list + "]";
    }

    void EngineTexts(const SourceWorld& source);
    void Location(const SourceLocation& l);
    void Item(const SourceItem& item);
    void Creature(const SourceCreature& creature);
    void Raw(const SourceWorld& source);

  private:
    std::string out_;
};

// The texts the world sets, in the order of the table; an empty one too.
void Writer::EngineTexts(const SourceWorld& source) {
    bool any = false;
    for (const std::optional<SourceText>& text : source.texts) any = any || text.has_value();
    if (!any) return;
    Line(0, "texts:");
    for (const EngineTextEntry& entry : kEngineTexts)
        if (const std::optional<SourceText>& text = source.texts[IndexOf(entry.text)])
            Text(2, entry.key, *text, true);
}

void Writer::Location(const SourceLocation& l) {
    Line(2, l.id + ":");
    for (const SchemaKey<SourceLocation>& row : kLocationSchema) {
        if (Plain(4, row, l)) continue;
        const std::string_view key = row.key;
        if (key == "number" && l.number) Line(4, "number: " + std::to_string(*l.number));
        if (key == "exits") {
            std::string exits;
            for (std::size_t d = 0; d < 4; ++d) {
                const SourceExit& exit = l.exits[d];
                if (exit.kind == SourceExit::Kind::kNone) continue;
                exits +=
                    (exits.empty() ? "" : ", ") + std::string(kDirectionWords[d]) + ": " +
                    (exit.kind == SourceExit::Kind::kOut ? std::string("out") : exit.target.id);
            }
            if (!exits.empty()) Line(4, "exits: {" + exits + "}");
        }
        if (key == "creatures" && l.creatures) Ids(4, "creatures", *l.creatures, true);
        if (key == "verbs" && !l.verbs.empty()) {
            Line(4, "verbs:");
            for (const SourceVerb& verb : l.verbs) {
                Line(6, "- name: " + Inline(verb.name.bytes));
                if (verb.item) Line(8, "item: " + verb.item->id);
            }
        }
        if (key == "dangers" && !l.dangers.empty()) {
            Line(4, "dangers:");
            for (const SourceDanger& danger : l.dangers) {
                Line(6, "- needs: " + danger.needs.id);
                Text(8, "death", danger.death);
                if (danger.record) Line(8, "death_record: " + std::to_string(*danger.record));
                Flag(8, "sudden", danger.sudden, false);
            }
        }
        if (key == "barriers" && !l.barriers.empty()) {
            Line(4, "barriers:");
            for (const SourceBarrier& barrier : l.barriers) {
                Line(6, "- item: " + barrier.item.id);
                Text(8, "refusal", barrier.refusal);
                if (barrier.record) Line(8, "refusal_record: " + std::to_string(*barrier.record));
            }
        }
        if (key == "examine_reveals" && !l.examineReveals.empty()) {
            Line(4, "examine_reveals:");
            for (const SourceReveal& r : l.examineReveals)
                Line(6, "- {item: " + r.item.id + ", reveals: " + r.revealed.id +
                            ", countdown: " + std::to_string(r.countdown) + "}");
        }
        if (key == "use_reveals" && !l.useReveals.empty()) {
            Line(4, "use_reveals:");
            for (const SourceReveal& r : l.useReveals)
                Line(6, "- {item: " + r.item.id + ", reveals: " + r.revealed.id + "}");
        }
        for (auto [triggerKey, triggers] : {std::pair{"take_triggers", &l.takeTriggers},
                                            std::pair{"examine_triggers", &l.examineTriggers},
                                            std::pair{"use_triggers", &l.useTriggers}}) {
            if (key != triggerKey || triggers->empty()) continue;
            Line(4, std::string(key) + ":");
            for (const SourceTrigger& t : *triggers)
                Line(6, "- {item: " + t.item.id + ", target: " + t.target.id +
                            ", template: " + t.templateLocation.id + "}");
        }
    }
}

void Writer::Item(const SourceItem& item) {
    Line(2, item.id + ":");
    for (const SchemaKey<SourceItem>& row : kItemSchema) {
        if (Plain(4, row, item)) continue;
        const std::string_view key = row.key;
        if (key == "number" && item.number) Line(4, "number: " + std::to_string(*item.number));
        for (auto [stagedKey, texts] : {std::pair{"staged_examine", &item.stagedExamine},
                                        std::pair{"staged_use", &item.stagedUse}}) {
            if (key != stagedKey || texts->empty()) continue;
            Line(4, std::string(key) + ":");
            for (const SourceText& text : *texts) {
                out_ += "      -";
                out_ += text.bytes.empty() ? " \"\"\n" : YamlTextValue(text.bytes, 6);
            }
        }
        if (key == "kills") {
            std::string kills;
            for (std::size_t k = 0; k < std::size(kDeathWords); ++k)
                if (item.kills[k])
                    kills += (kills.empty() ? "" : ", ") + std::string(kDeathWords[k]);
            if (!kills.empty()) Line(4, "kills: [" + kills + "]");
        }
        if (key == "death" && (!item.death[0].bytes.empty() || !item.death[1].bytes.empty() ||
                               !item.death[2].bytes.empty())) {
            Line(4, "death:");
            for (std::size_t k = 0; k < std::size(kDeathWords); ++k)
                Text(6, kDeathWords[k], item.death[k]);
        }
    }
}

void Writer::Creature(const SourceCreature& creature) {
    Line(2, creature.id + ":");
    for (const SchemaKey<SourceCreature>& row : kCreatureSchema)
        if (!Plain(4, row, creature) && creature.location)
            Line(4, std::string(row.key) + ": " + creature.location->id);
}

void Writer::Raw(const SourceWorld& source) {
    if (source.rawCounts.empty() && source.rawBytes.empty()) return;
    Line(0, "");
    Line(0, "# Bytes the rest of this file does not describe, laid over the built files last.");
    Line(0, "raw:");
    for (const DataFile file : kWorldSet) {
        std::optional<std::size_t> count;
        for (const RawRecordCount& c : source.rawCounts)
            if (c.file == file) count = c.records;
        bool any = count.has_value();
        for (const RawBytes& raw : source.rawBytes) any = any || raw.file == file;
        if (!any) continue;
        Line(2, std::string(NameOf(file)) + ":");
        if (count) Line(4, "records: " + std::to_string(*count));
        bool heading = false;
        for (const RawBytes& raw : source.rawBytes) {
            if (raw.file != file) continue;
            if (!heading) Line(4, "bytes:");
            heading = true;
            std::string hex;
            hex.reserve(raw.bytes.size() * 2);
            for (const char c : raw.bytes) {
                char digits[3];
                std::snprintf(digits, sizeof digits, "%02x", static_cast<std::uint8_t>(c));
                hex += digits;
            }
            Line(6, "- {record: " + std::to_string(raw.record) +
                        ", offset: " + std::to_string(raw.offset) + ", hex: " + hex + "}");
        }
    }
}

std::string ScreenTextUtf8(const SourceScreenText& text) {
    if (text.exactLineEnds) return Cp852ToUtf8(text.bytes);
    std::string folded;
    folded.reserve(text.bytes.size());
    for (std::size_t i = 0; i < text.bytes.size(); ++i) {
        if (text.bytes[i] == '\r' && i + 1 < text.bytes.size() && text.bytes[i + 1] == '\n')
            continue;
        folded += text.bytes[i];
    }
    return Cp852ToUtf8(folded);
}

}  // namespace

std::string YamlTextValue(std::string_view cp852, std::size_t indent) {
    if (!LiteralSafe(cp852)) {
        std::string value(1, ' ');
        value += Inline(cp852);
        value += '\n';
        return value;
    }
    std::size_t trailing = 0;
    while (trailing < cp852.size() && cp852[cp852.size() - 1 - trailing] == '\r') ++trailing;
    std::string out = trailing == 0 ? " |-\n" : trailing == 1 ? " |\n" : " |+\n";
    const std::string_view body = cp852.substr(0, cp852.size() - trailing);
    std::size_t start = 0;
    while (true) {
        const std::size_t end = body.find('\r', start);
        const std::string_view line = body.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty()) {
            out.append(indent + 2, ' ');
            out += Utf8Of(line);
        }
        out += '\n';
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // The kept line breaks after the last line, as empty lines.
    for (std::size_t k = 1; k < trailing; ++k) out += '\n';
    return out;
}

WrittenSource WriteWorldSource(const SourceWorld& source) {
    Writer w;
    w.Line(0, "# A world for vartomel (docs/world-format.md).");
    // The intro, the ending, the closing lines and the engine texts; the
    // rest of the world's keys follow by hand.
    for (const SchemaKey<SourceWorld>& row : kWorldSchema) {
        if (row.text) w.Plain(0, row, source);
        // Written even when empty: an empty closing.txt shows no lines at all.
        if (row.key == "closing" && source.closing) w.Text(0, row.key, *source.closing, true);
        if (row.key == "texts") w.EngineTexts(source);
    }
    if (source.start || !source.carried.empty()) {
        w.Line(0, "hero:");
        for (const SchemaKey<SourceWorld>& row : kHeroSchema)
            if (!w.Plain(2, row, source) && source.start)
                w.Line(2, std::string(row.key) + ": " + source.start->id);
    }
    if (!source.locations.empty()) {
        w.Line(0, "");
        w.Line(0, "locations:");
        for (const SourceLocation& location : source.locations) w.Location(location);
    }
    if (!source.items.empty()) {
        w.Line(0, "");
        w.Line(0, "items:");
        for (const SourceItem& item : source.items) w.Item(item);
    }
    if (!source.creatures.empty()) {
        w.Line(0, "");
        w.Line(0, "creatures:");
        for (const SourceCreature& creature : source.creatures) w.Creature(creature);
    }
    std::string exact;
    if (source.help.present && source.help.exactLineEnds) exact += "help";
    if (source.logo.present && source.logo.exactLineEnds)
        exact += exact.empty() ? "logo" : ", logo";
    if (!exact.empty()) w.Line(0, "exact_line_ends: [" + exact + "]");
    w.Raw(source);

    WrittenSource written;
    written.worldYaml = w.Take();
    if (source.help.present) written.help = ScreenTextUtf8(source.help);
    if (source.logo.present) written.logo = ScreenTextUtf8(source.logo);
    return written;
}

}  // namespace vartomel

#include "authoring/source_reader.hpp"

#include <filesystem>
#include <initializer_list>
#include <limits>
#include <map>

#include "authoring/input_file.hpp"
#include "authoring/yaml_tree.hpp"
#include "platform/cp852.hpp"
#include "platform/runtime_error.hpp"
#include "world/name_string.hpp"
#include "world/text_block.hpp"

namespace vartomel {

namespace {

constexpr std::size_t kMaxIdLength = 64;
constexpr std::size_t kMaxTextBytes = kTextBlockSize - 1;
// The most records raw may give a file: more than any number of the world reaches.
constexpr std::int64_t kMaxRawRecords = 65535;

enum class TextKind {
    kText,  // a text of the world: several lines, a line break is CR
    kName,  // a name: one line of printable characters, at most 30
};

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

std::string PlaceText(SourcePlace at) {
    return std::to_string(at.line) + ":" + std::to_string(at.column);
}

class Reader {
  public:
    Reader(const SourceFile& file, MessageLog& log) : file_(file), log_(log) {}

    void Error(SourcePlace at, std::string text) { log_.Error(file_.Name(), at, std::move(text)); }

    // Calls field(key, value) for each key of a map that is one of the known
    // keys; an unknown or repeated key is an error. A null node is an empty map.
    template <typename Field>
    void Fields(const YamlNode& node, std::initializer_list<std::string_view> known,
                const std::string& what, Field&& field) {
        if (node.IsNull()) return;
        if (!node.IsMap()) {
            Error(node.at, what + " must be a map of keys and values, not " + node.KindName());
            return;
        }
        std::map<std::string, SourcePlace, std::less<>> seen;
        for (std::size_t k = 0; k < node.MapSize(); ++k) {
            const YamlNode& key = node.Key(k);
            if (!key.IsScalar()) {
                Error(key.at, "a key of " + what + " must be a single word");
                continue;
            }
            bool isKnown = false;
            for (const std::string_view name : known) isKnown = isKnown || name == key.scalar;
            if (!isKnown) {
                std::string list;
                for (const std::string_view name : known)
                    list += (list.empty() ? "" : ", ") + std::string(name);
                Error(key.at, "unknown key " + Quoted(key.scalar) + " in " + what +
                                  " (known: " + list + ")");
                continue;
            }
            if (const auto it = seen.find(key.scalar); it != seen.end()) {
                Error(key.at, "key " + Quoted(key.scalar) + " is written twice in " + what +
                                  " (first at " + PlaceText(it->second) + ")");
                continue;
            }
            seen.emplace(key.scalar, key.at);
            field(std::string_view(key.scalar), node.Value(k));
        }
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
            const YamlNode& key = node.Key(k);
            if (!IdSyntax(key, what)) continue;
            if (const auto it = seen.find(key.scalar); it != seen.end()) {
                Error(key.at, "duplicate id " + Quoted(key.scalar) + " in " + what + " (first at " +
                                  PlaceText(it->second) + ")");
                continue;
            }
            seen.emplace(key.scalar, key.at);
            entry(key.scalar, key.at, node.Value(k));
        }
    }

    bool IdSyntax(const YamlNode& node, const std::string& what) {
        if (!node.IsScalar() || !node.plain || !IsValidId(node.scalar)) {
            Error(node.at, "an id in " + what +
                               " is a word of ASCII letters, digits, '_' and '-' that starts "
                               "with a letter or '_' (at most 64 characters)");
            return false;
        }
        return true;
    }

    SourceRef Ref(const YamlNode& node, const std::string& what) {
        if (!IdSyntax(node, what)) return {{}, node.at};
        return {node.scalar, node.at};
    }

    std::vector<SourceRef> RefList(const YamlNode& node, const std::string& what) {
        std::vector<SourceRef> refs;
        if (node.IsNull()) return refs;
        if (!node.IsSequence()) {
            Error(node.at, what + " must be a list of ids, not " + node.KindName());
            return refs;
        }
        for (const YamlNode& item : node.children) {
            SourceRef ref = Ref(item, what);
            if (!ref.id.empty()) refs.push_back(std::move(ref));
        }
        return refs;
    }

    template <typename Each>
    void List(const YamlNode& node, const std::string& what, Each&& each) {
        if (node.IsNull()) return;
        if (!node.IsSequence()) {
            Error(node.at, what + " must be a list, not " + node.KindName());
            return;
        }
        for (const YamlNode& item : node.children) each(item);
    }

    std::optional<std::int64_t> Integer(const YamlNode& node, std::int64_t lowest,
                                        std::int64_t highest, const std::string& what) {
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

    bool Boolean(const YamlNode& node, const std::string& what) {
        if (node.IsScalar() && node.plain && (node.scalar == "true" || node.scalar == "false"))
            return node.scalar == "true";
        Error(node.at, what + " must be true or false");
        return false;
    }

    // The place of a character of a scalar: the first time it occurs in the
    // file from the scalar's start (an escaped character is not found and
    // gets the scalar's place).
    SourcePlace CharacterPlace(const YamlNode& node, std::string_view utf8) {
        const std::size_t found = file_.Bytes().find(utf8, node.offset);
        return found == std::string_view::npos ? node.at : file_.PlaceAt(found);
    }

    SourceText Text(const YamlNode& node, TextKind kind, const std::string& what) {
        SourceText text{{}, node.at};
        if (node.IsNull()) return text;
        if (!node.IsScalar()) {
            Error(node.at, what + " must be a text, not " + node.KindName());
            return text;
        }
        const std::string_view utf8 = node.scalar;
        std::size_t i = 0;
        while (i < utf8.size()) {
            const std::size_t start = i;
            char32_t code = 0;
            if (!DecodeUtf8At(utf8, i, code)) {
                Error(node.at, what + " is not valid UTF-8");
                return text;
            }
            const std::string_view character = utf8.substr(start, i - start);
            if (kind == TextKind::kText && code == U'\n') {
                text.bytes += '\r';
                continue;
            }
            if (code == 0 || code == U'\r' ||
                (kind == TextKind::kName && (code < 0x20 || code == 0x7F))) {
                Error(CharacterPlace(node, character),
                      kind == TextKind::kName
                          ? what +
                                " holds a control character; a name is one line of printable "
                                "characters"
                          : what +
                                " holds a control character (a zero byte or a carriage return); "
                                "write line ends as line breaks");
                return text;
            }
            const auto byte = UnicodeToCp852(code);
            if (!byte) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
                Error(CharacterPlace(node, character),
                      what + " holds " + Quoted(character) + " (" + hex +
                          "), which code page 852 has no byte for");
                return text;
            }
            text.bytes += static_cast<char>(*byte);
        }
        const std::size_t limit = kind == TextKind::kName ? NameString::kCapacity : kMaxTextBytes;
        if (text.bytes.size() > limit) {
            Error(node.at,
                  what + " is " + std::to_string(text.bytes.size()) +
                      (kind == TextKind::kName ? " characters long; a name holds at most "
                                               : " bytes in code page 852; a text holds at most ") +
                      std::to_string(limit));
            text.bytes.resize(limit);
        }
        return text;
    }

    SourceText LocationText(const YamlNode& node, const std::string& what) {
        return Text(node, TextKind::kText, what);
    }
    SourceText NameText(const YamlNode& node, const std::string& what) {
        return Text(node, TextKind::kName, what);
    }

    void ReadWorld(const YamlNode& root, SourceWorld& world);

  private:
    void ReadHero(const YamlNode& node, SourceWorld& world);
    void ReadLocation(const std::string& id, SourcePlace at, const YamlNode& node,
                      SourceWorld& world);
    void ReadItem(const std::string& id, SourcePlace at, const YamlNode& node, SourceWorld& world);
    void ReadCreature(const std::string& id, SourcePlace at, const YamlNode& node,
                      SourceWorld& world);
    void ReadRaw(const YamlNode& node, SourceWorld& world);
    std::vector<SourceTrigger> Triggers(const YamlNode& node, const std::string& what);

    const SourceFile& file_;
    MessageLog& log_;
};

void Reader::ReadWorld(const YamlNode& root, SourceWorld& world) {
    Fields(root,
           {"intro", "ending", "closing", "hero", "locations", "items", "creatures",
            "exact_line_ends", "raw"},
           "world.yaml", [&](std::string_view key, const YamlNode& value) {
               if (key == "intro") world.intro = LocationText(value, "the intro");
               if (key == "ending") world.ending = LocationText(value, "the ending");
               if (key == "closing") world.closing = LocationText(value, "the closing lines");
               if (key == "hero") ReadHero(value, world);
               if (key == "locations")
                   IdMap(value, "locations",
                         [&](const std::string& id, SourcePlace at, const YamlNode& v) {
                             ReadLocation(id, at, v, world);
                         });
               if (key == "items")
                   IdMap(value, "items",
                         [&](const std::string& id, SourcePlace at, const YamlNode& v) {
                             ReadItem(id, at, v, world);
                         });
               if (key == "creatures")
                   IdMap(value, "creatures",
                         [&](const std::string& id, SourcePlace at, const YamlNode& v) {
                             ReadCreature(id, at, v, world);
                         });
               if (key == "exact_line_ends")
                   List(value, "exact_line_ends", [&](const YamlNode& file) {
                       if (file.IsScalar() && file.scalar == "help") {
                           world.help.exactLineEnds = true;
                       } else if (file.IsScalar() && file.scalar == "logo") {
                           world.logo.exactLineEnds = true;
                       } else {
                           Error(file.at, "exact_line_ends lists help or logo");
                       }
                   });
               if (key == "raw") ReadRaw(value, world);
           });
}

void Reader::ReadHero(const YamlNode& node, SourceWorld& world) {
    Fields(node, {"start", "carries"}, "the hero",
           [&](std::string_view key, const YamlNode& value) {
               if (key == "start") {
                   SourceRef ref = Ref(value, "the hero's start");
                   if (!ref.id.empty()) world.start = std::move(ref);
               }
               if (key == "carries") {
                   world.carried = RefList(value, "the hero's carried items");
                   world.carriedAt = value.at;
               }
           });
}

std::vector<SourceTrigger> Reader::Triggers(const YamlNode& node, const std::string& what) {
    std::vector<SourceTrigger> triggers;
    List(node, what, [&](const YamlNode& entry) {
        SourceTrigger trigger;
        bool item = false, target = false, templ = false;
        Fields(entry, {"item", "target", "template"}, "a trigger",
               [&](std::string_view key, const YamlNode& v) {
                   if (key == "item") trigger.item = Ref(v, "a trigger's item"), item = true;
                   if (key == "target")
                       trigger.target = Ref(v, "a trigger's target"), target = true;
                   if (key == "template")
                       trigger.templateLocation = Ref(v, "a trigger's template"), templ = true;
               });
        if (!entry.IsMap()) return;
        if (!item || !target || !templ) {
            Error(entry.at, "a trigger names its item, target and template");
            return;
        }
        triggers.push_back(std::move(trigger));
    });
    return triggers;
}

void Reader::ReadLocation(const std::string& id, SourcePlace at, const YamlNode& node,
                          SourceWorld& world) {
    SourceLocation location;
    location.id = id;
    location.at = at;
    const std::string of = "location " + id;
    Fields(
        node,
        {"number", "template", "description", "exits", "items", "usable", "creatures", "verbs",
         "dangers", "barriers", "examine_reveals", "use_reveals", "take_triggers",
         "examine_triggers", "use_triggers"},
        of, [&](std::string_view key, const YamlNode& value) {
            if (key == "number") {
                if (const auto n = Integer(value, 1, std::numeric_limits<std::int16_t>::max(),
                                           "the number of " + of))
                    location.number = static_cast<int>(*n);
                location.numberAt = value.at;
            }
            if (key == "template") location.isTemplate = Boolean(value, "template");
            if (key == "description")
                location.description = LocationText(value, "the description of " + of);
            if (key == "exits") {
                Fields(value, {"north", "south", "east", "west"}, "the exits of " + of,
                       [&](std::string_view direction, const YamlNode& v) {
                           std::size_t d = 0;
                           while (kDirectionKeys[d] != direction) ++d;
                           SourceExit& exit = location.exits[d];
                           if (v.IsScalar() && v.plain && v.scalar == "out") {
                               exit.kind = SourceExit::Kind::kOut;
                               exit.target.at = v.at;
                               return;
                           }
                           exit.target = Ref(v, "an exit");
                           if (!exit.target.id.empty()) exit.kind = SourceExit::Kind::kLocation;
                       });
            }
            if (key == "items") location.items = RefList(value, "the items of " + of);
            if (key == "usable") location.usable = RefList(value, "the usable items of " + of);
            if (key == "creatures") {
                location.creatures = RefList(value, "the creatures of " + of);
                location.creaturesAt = value.at;
            }
            if (key == "verbs")
                List(value, "the verbs of " + of, [&](const YamlNode& entry) {
                    SourceVerb verb;
                    bool named = false;
                    Fields(entry, {"name", "item"}, "a verb",
                           [&](std::string_view k, const YamlNode& v) {
                               if (k == "name")
                                   verb.name = NameText(v, "a verb's name"), named = true;
                               if (k == "item") verb.item = Ref(v, "a verb's item");
                           });
                    if (!entry.IsMap()) return;
                    if (!named || verb.name.bytes.empty()) {
                        Error(entry.at, "a verb has a name");
                        return;
                    }
                    location.verbs.push_back(std::move(verb));
                });
            if (key == "dangers")
                List(value, "the dangers of " + of, [&](const YamlNode& entry) {
                    SourceDanger danger;
                    bool needs = false;
                    Fields(entry, {"needs", "death", "death_record"}, "a danger",
                           [&](std::string_view k, const YamlNode& v) {
                               if (k == "needs")
                                   danger.needs = Ref(v, "a danger's item"), needs = true;
                               if (k == "death")
                                   danger.death = LocationText(v, "a danger's death text");
                               if (k == "death_record") {
                                   if (const auto n =
                                           Integer(v, 1, std::numeric_limits<std::int16_t>::max(),
                                                   "death_record"))
                                       danger.record = static_cast<int>(*n);
                                   danger.recordAt = v.at;
                               }
                           });
                    if (!entry.IsMap()) return;
                    if (!needs) {
                        Error(entry.at, "a danger names the item it needs");
                        return;
                    }
                    location.dangers.push_back(std::move(danger));
                });
            if (key == "barriers")
                List(value, "the barriers of " + of, [&](const YamlNode& entry) {
                    SourceBarrier barrier;
                    bool item = false;
                    Fields(entry, {"item", "refusal", "refusal_record"}, "a barrier",
                           [&](std::string_view k, const YamlNode& v) {
                               if (k == "item")
                                   barrier.item = Ref(v, "a barrier's item"), item = true;
                               if (k == "refusal")
                                   barrier.refusal = LocationText(v, "a barrier's refusal text");
                               if (k == "refusal_record") {
                                   if (const auto n =
                                           Integer(v, 1, std::numeric_limits<std::int16_t>::max(),
                                                   "refusal_record"))
                                       barrier.record = static_cast<int>(*n);
                                   barrier.recordAt = v.at;
                               }
                           });
                    if (!entry.IsMap()) return;
                    if (!item) {
                        Error(entry.at, "a barrier names its item");
                        return;
                    }
                    location.barriers.push_back(std::move(barrier));
                });
            if (key == "examine_reveals" || key == "use_reveals") {
                const bool examine = key == "examine_reveals";
                List(value, std::string(key) + " of " + of, [&](const YamlNode& entry) {
                    SourceReveal reveal;
                    bool item = false, reveals = false;
                    const auto field = [&](std::string_view k, const YamlNode& v) {
                        if (k == "item") reveal.item = Ref(v, "a reveal's item"), item = true;
                        if (k == "reveals")
                            reveal.revealed = Ref(v, "a revealed item"), reveals = true;
                        if (k == "countdown")
                            if (const auto n =
                                    Integer(v, std::numeric_limits<std::int16_t>::min(),
                                            std::numeric_limits<std::int16_t>::max(), "countdown"))
                                reveal.countdown = static_cast<std::int16_t>(*n);
                    };
                    if (examine) {
                        Fields(entry, {"item", "reveals", "countdown"}, "an examine reveal", field);
                    } else {
                        Fields(entry, {"item", "reveals"}, "a use reveal", field);
                    }
                    if (!entry.IsMap()) return;
                    if (!item || !reveals) {
                        Error(entry.at, "a reveal names its item and the item it reveals");
                        return;
                    }
                    (examine ? location.examineReveals : location.useReveals)
                        .push_back(std::move(reveal));
                });
            }
            if (key == "take_triggers")
                location.takeTriggers = Triggers(value, "take_triggers of " + of);
            if (key == "examine_triggers")
                location.examineTriggers = Triggers(value, "examine_triggers of " + of);
            if (key == "use_triggers")
                location.useTriggers = Triggers(value, "use_triggers of " + of);
        });
    if (location.id == "out")
        Error(at, "\"out\" is the way out of the world and cannot be a location's id");
    world.locations.push_back(std::move(location));
}

void Reader::ReadItem(const std::string& id, SourcePlace at, const YamlNode& node,
                      SourceWorld& world) {
    SourceItem item;
    item.id = id;
    item.at = at;
    const std::string of = "item " + id;
    Fields(node,
           {"number", "name", "takeable", "consumed_on_use", "consumed_on_examine", "unlisted",
            "take", "examine", "special_use", "staged_examine", "staged_use", "kills", "death"},
           of, [&](std::string_view key, const YamlNode& value) {
               if (key == "number") {
                   if (const auto n = Integer(value, 1, 500, "the number of " + of))
                       item.number = static_cast<int>(*n);
                   item.numberAt = value.at;
               }
               if (key == "name") item.name = NameText(value, "the name of " + of);
               if (key == "takeable") item.takeable = Boolean(value, "takeable");
               if (key == "consumed_on_use") item.consumedOnUse = Boolean(value, "consumed_on_use");
               if (key == "consumed_on_examine")
                   item.consumedOnExamine = Boolean(value, "consumed_on_examine");
               if (key == "unlisted") item.unlisted = Boolean(value, "unlisted");
               if (key == "take") item.take = LocationText(value, "the take text of " + of);
               if (key == "examine")
                   item.examine = LocationText(value, "the examine text of " + of);
               if (key == "special_use")
                   item.specialUse = LocationText(value, "the special use text of " + of);
               if (key == "staged_examine" || key == "staged_use") {
                   const bool examine = key == "staged_examine";
                   auto& texts = examine ? item.stagedExamine : item.stagedUse;
                   (examine ? item.stagedExamineAt : item.stagedUseAt) = value.at;
                   List(value, std::string(key) + " of " + of, [&](const YamlNode& entry) {
                       texts.push_back(LocationText(entry, "a staged text of " + of));
                   });
               }
               if (key == "kills")
                   List(value, "kills of " + of, [&](const YamlNode& entry) {
                       for (std::size_t k = 0; k < kDeathKeys.size(); ++k) {
                           if (entry.IsScalar() && entry.plain && entry.scalar == kDeathKeys[k]) {
                               item.kills[k] = true;
                               return;
                           }
                       }
                       Error(entry.at, "kills lists take, use and examine");
                   });
               if (key == "death")
                   Fields(value, {"take", "use", "examine"}, "the death texts of " + of,
                          [&](std::string_view k, const YamlNode& v) {
                              std::size_t d = 0;
                              while (kDeathKeys[d] != k) ++d;
                              item.death[d] = LocationText(v, "a death text of " + of);
                          });
           });
    world.items.push_back(std::move(item));
}

void Reader::ReadCreature(const std::string& id, SourcePlace at, const YamlNode& node,
                          SourceWorld& world) {
    SourceCreature creature;
    creature.id = id;
    creature.at = at;
    const std::string of = "creature " + id;
    Fields(node, {"name", "location", "text"}, of,
           [&](std::string_view key, const YamlNode& value) {
               if (key == "name") creature.name = NameText(value, "the name of " + of);
               if (key == "location") creature.location = Ref(value, "the location of " + of);
               if (key == "text") creature.text = LocationText(value, "the text of " + of);
           });
    world.creatures.push_back(std::move(creature));
}

// The value of one hexadecimal digit in either case, or -1 for another character: '7' gives 7, 'b'
// and 'B' give 11.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void Reader::ReadRaw(const YamlNode& node, SourceWorld& world) {
    if (node.IsNull()) return;
    if (!node.IsMap()) {
        Error(node.at, "raw must be a map of world file names");
        return;
    }
    for (std::size_t k = 0; k < node.MapSize(); ++k) {
        const YamlNode& key = node.Key(k);
        std::optional<DataFile> file;
        for (const DataFile member : kWorldSet)
            if (key.IsScalar() && key.scalar == NameOf(member)) file = member;
        if (!file) {
            Error(key.at, "raw names the plain files of the world set (lokace.dta, ...)");
            continue;
        }
        Fields(node.Value(k), {"records", "bytes"}, "raw " + key.scalar,
               [&](std::string_view field, const YamlNode& v) {
                   if (field == "records") {
                       if (const auto n = Integer(v, 0, kMaxRawRecords, "records"))
                           world.rawCounts.push_back({*file, static_cast<std::size_t>(*n), v.at});
                   }
                   if (field == "bytes")
                       List(v, "raw bytes", [&](const YamlNode& entry) {
                           RawBytes raw{*file, 0, 0, {}, entry.at};
                           bool hex = false;
                           Fields(entry, {"record", "offset", "hex"}, "a run of raw bytes",
                                  [&](std::string_view f, const YamlNode& value) {
                                      if (f == "record")
                                          if (const auto n =
                                                  Integer(value, 0, kMaxRawRecords - 1, "record"))
                                              raw.record = static_cast<std::size_t>(*n);
                                      if (f == "offset")
                                          if (const auto n = Integer(
                                                  value, 0, RecordSizeOf(*file) - 1, "offset"))
                                              raw.offset = static_cast<std::size_t>(*n);
                                      if (f == "hex") {
                                          hex = true;
                                          const std::string& digits = value.scalar;
                                          bool ok = value.IsScalar() && !digits.empty() &&
                                                    digits.size() % 2 == 0;
                                          for (std::size_t i = 0; ok && i < digits.size(); i += 2) {
                                              const int high = HexDigit(digits[i]),
                                                        low = HexDigit(digits[i + 1]);
                                              ok = high >= 0 && low >= 0;
                                              raw.bytes += static_cast<char>(high * 16 + low);
                                          }
                                          if (!ok)
                                              Error(value.at,
                                                    "hex is an even number of hexadecimal digits");
                                      }
                                  });
                           if (!entry.IsMap()) return;
                           if (!hex) {
                               Error(entry.at, "a run of raw bytes gives its hex");
                               return;
                           }
                           world.rawBytes.push_back(std::move(raw));
                       });
               });
    }
}

// An empty folder gives the bare name, which also keeps back() off an empty string. "world" and
// "world/" both give "world/help.txt" for help.txt.
std::string JoinPath(const std::string& folder, const char* name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

bool IsValidId(std::string_view id) {
    if (id.empty() || id.size() > kMaxIdLength) return false;
    const auto letter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    };
    if (!letter(id[0])) return false;
    for (const char c : id)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '-') return false;
    return true;
}

// The bytes are checked before ParseYaml sees them, and the first bad one ends the reading by
// SourceStop with its message already in the log. What Reader logs is not looked at here, so the
// caller has to ask log.HasErrors() before relying on the world.
SourceWorld ReadWorldYaml(const SourceFile& file, MessageLog& log) {
    SourceWorld world;
    world.worldFile = file.Name();
    if (const std::size_t bad = FirstMalformedUtf8(file.Bytes()); bad != std::string_view::npos) {
        log.Error(file.Name(), file.PlaceAt(bad),
                  "this byte is not UTF-8; world.yaml is written in UTF-8");
        throw SourceStop{};
    }
    // YAML allows no control characters in the file itself (an escape in a
    // double-quoted text writes one); yaml-cpp would pass over some of them.
    const std::string_view bytes = file.Bytes();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Unsigned, because with a signed char the bytes from 0x80 up would be negative and so
        // below 0x20, and accented letters would be refused.
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", byte);
            log.Error(
                file.Name(), file.PlaceAt(i),
                std::string("a control character (byte ") + hex +
                    ") stands here; write it as an escape in a double-quoted text (\"\\x01\")");
            throw SourceStop{};
        }
    }
    const YamlNode root = ParseYaml(file, log);
    Reader reader(file, log);
    reader.ReadWorld(root, world);
    return world;
}

std::string EncodeScreenText(const SourceFile& file, bool exactLineEnds, MessageLog& log) {
    const std::string_view utf8 = file.Bytes();
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        char32_t code = 0;
        if (!DecodeUtf8At(utf8, i, code)) {
            log.Error(file.Name(), file.PlaceAt(start), "this byte is not UTF-8");
            return out;
        }
        if (code == U'\n' && !exactLineEnds && (start == 0 || utf8[start - 1] != '\r')) {
            out += "\r\n";
            continue;
        }
        const auto byte = UnicodeToCp852(code);
        if (!byte) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
            log.Error(file.Name(), file.PlaceAt(start),
                      Quoted(utf8.substr(start, i - start)) + " (" + hex +
                          ") has no byte in code page 852");
            continue;
        }
        out += static_cast<char>(*byte);
    }
    return out;
}

DecodedScreenText DecodeScreenText(std::string_view cp852) {
    DecodedScreenText decoded;
    std::string folded;
    folded.reserve(cp852.size());
    for (std::size_t i = 0; i < cp852.size(); ++i) {
        if (cp852[i] == '\r' && i + 1 < cp852.size() && cp852[i + 1] == '\n') continue;
        folded += cp852[i];
    }
    // Folding CR LF is only right when building again gives the same bytes:
    // not when the file holds a line feed of its own.
    MessageLog ignored;
    const std::string utf8 = Cp852ToUtf8(folded);
    if (EncodeScreenText(SourceFile("", utf8), false, ignored) == cp852) {
        decoded.utf8 = utf8;
    } else {
        decoded.utf8 = Cp852ToUtf8(cp852);
        decoded.exactLineEnds = true;
    }
    return decoded;
}

SourceWorld ReadWorldSource(const std::string& folder, MessageLog& log) {
    const std::string worldPath = JoinPath(folder, kWorldSourceFile);
    std::string bytes;
    try {
        bytes = ReadInputFile(worldPath, kMostWorldSourceBytes);
    } catch (const RuntimeError&) {
        log.Error(worldPath, {}, "cannot read the file; a world source folder holds world.yaml");
        throw SourceStop{};
    }
    SourceWorld world = ReadWorldYaml(SourceFile(worldPath, std::move(bytes)), log);
    world.folder = folder;
    for (auto [name, screen] :
         {std::pair{kHelpSourceFile, &world.help}, std::pair{kLogoSourceFile, &world.logo}}) {
        const std::string path = JoinPath(folder, name);
        std::error_code error;
        // Both texts are optional. Given an error_code, exists does not throw, and a path that
        // cannot be examined counts as absent.
        if (!std::filesystem::exists(path, error)) continue;
        try {
            const SourceFile file(path, ReadInputFile(path, kMostScreenTextBytes));
            // Set once the file is read, so it stays true even if EncodeScreenText then logs
            // errors.
            screen->present = true;
            screen->bytes = EncodeScreenText(file, screen->exactLineEnds, log);
        } catch (const RuntimeError&) {
            // Unlike a failure at world.yaml this does not stop the reading, so the other text
            // still gets its turn; the logged error tells the caller.
            log.Error(path, {}, "cannot read the file");
        }
    }
    return world;
}

}  // namespace vartomel

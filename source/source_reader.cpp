#include "source/source_reader.hpp"

#include <filesystem>

#include "platform/runtime_error.hpp"
#include "source/input_file.hpp"
#include "source/world_schema.hpp"
#include "source/yaml_value_reader.hpp"

namespace vartomel {

namespace {

// How often the passes over the file's bytes look for a stop signal.
constexpr std::size_t kBytesBetweenStopPolls = std::size_t{1} << 20;

// A plain text in a flow list ends at the first comma: "[Nic, ale nic.]"
// is two texts. Texts are listed one a line or quoted.
std::string CommaTrap(const std::string& what) {
    return what + " is written unquoted in [...]: there a comma ends the text and starts " +
           "another one. Write each text on a line of its own (\"- text\") under the key, " +
           "or quote it (\"text, text\")";
}

template <typename Record, std::size_t N>
std::span<const SchemaKey<Record>> Table(const SchemaKey<Record> (&table)[N]) {
    return table;
}

// The source records read from world.yaml, each by the schema table of its
// kind: the values the table places are read by it, the others here.
class Reader : public YamlValueReader {
  public:
    using YamlValueReader::YamlValueReader;

    void ReadWorld(const YamlNode& root, SourceWorld& world);

  private:
    void ReadHero(const YamlNode& node, SourceWorld& world);
    void ReadEngineTexts(const YamlNode& node, SourceWorld& world);
    void ReadLocation(const std::string& id, SourcePlace at, const YamlNode& node,
                      SourceWorld& world);
    void ReadExits(const YamlNode& node, SourceLocation& location, const std::string& of);
    void ReadLocationLists(const SchemaKey<SourceLocation>& row, const YamlNode& value,
                           SourceLocation& location, const std::string& of);
    void ReadItem(const std::string& id, SourcePlace at, const YamlNode& node, SourceWorld& world);
    void ReadCreature(const std::string& id, SourcePlace at, const YamlNode& node,
                      SourceWorld& world);
    void ReadRaw(const YamlNode& node, SourceWorld& world);
    void ReadRawBytes(const YamlNode& node, DataFile file, SourceWorld& world);

    // A list of entries, each a map of the table's keys: the values the table
    // places are read by it, the others by byHand(row, value, entry).
    template <typename Entry, typename ByHand>
    std::vector<Entry> Entries(const YamlNode& node, std::span<const SchemaKey<Entry>> table,
                               const std::string& what, const std::string& entryWhat,
                               ByHand&& byHand) {
        std::vector<Entry> entries;
        List(node, what, [&](const YamlNode& value) {
            Entry entry{};
            const bool whole = Fields(value, table, entryWhat,
                                      [&](const SchemaKey<Entry>& row, const YamlNode& v) {
                                          if (!Plain(row, v, entry, {})) byHand(row, v, entry);
                                      });
            if (!whole || !value.IsMap()) return;
            Grow(entries, value.at);
            entries.push_back(std::move(entry));
        });
        return entries;
    }
    template <typename Entry>
    std::vector<Entry> Entries(const YamlNode& node, std::span<const SchemaKey<Entry>> table,
                               const std::string& what, const std::string& entryWhat) {
        return Entries(node, table, what, entryWhat,
                       [](const SchemaKey<Entry>&, const YamlNode&, Entry&) {});
    }

    // A pinned text record: death_record, refusal_record.
    template <typename Entry>
    void Record(const SchemaKey<Entry>& row, const YamlNode& value, std::optional<int>& record,
                SourcePlace& recordAt) {
        if (const auto n = Integer(value, row.lowest, row.highest, std::string(row.key)))
            record = static_cast<int>(*n);
        recordAt = value.at;
    }
};

// The list of unread ids for a key of the world that holds a map of them.
std::vector<SourceRef>* UnreadIds(std::string_view key, SourceWorld& world) {
    if (key == "locations") return &world.unreadLocations;
    if (key == "items") return &world.unreadItems;
    if (key == "creatures") return &world.unreadCreatures;
    return nullptr;
}

void Reader::ReadWorld(const YamlNode& root, SourceWorld& world) {
    const auto unread = [&](const SchemaKey<SourceWorld>& row, const YamlNode& value,
                            SourcePlace keyAt) {
        std::vector<SourceRef>* ids = UnreadIds(row.key, world);
        if (ids == nullptr || !value.IsMap()) return;
        for (std::size_t k = 0; k < value.MapSize(); ++k) {
            StopIfSignalled();
            const YamlNode& id = value.Key(k);
            if (!id.IsScalar()) continue;
            Count(id.at, HeapBytesOf(id.scalar));
            Grow(*ids, id.at);
            ids->push_back({id.scalar, keyAt});
        }
    };
    Fields(
        root, Table(kWorldSchema), "world.yaml",
        [&](const SchemaKey<SourceWorld>& row, const YamlNode& value) {
            if (Plain(row, value, world, {})) return;
            const std::string_view key = row.key;
            if (key == "closing") {
                const InSection in(*this, format_section::kClosingLines);
                world.closing = Text(value, TextKind::kText, std::string(row.noun));
            }
            if (key == "texts") {
                const InSection in(*this, format_section::kEngineTexts);
                ReadEngineTexts(value, world);
            }
            if (key == "hero") {
                const InSection in(*this, format_section::kHero);
                ReadHero(value, world);
            }
            if (key == "locations") {
                const InSection in(*this, format_section::kLocations);
                IdMap(value, "locations",
                      [&](const std::string& id, SourcePlace at, const YamlNode& v) {
                          ReadLocation(id, at, v, world);
                      });
            }
            if (key == "items") {
                const InSection in(*this, format_section::kItems);
                IdMap(value, "items",
                      [&](const std::string& id, SourcePlace at, const YamlNode& v) {
                          ReadItem(id, at, v, world);
                      });
            }
            if (key == "creatures") {
                const InSection in(*this, format_section::kCreatures);
                IdMap(value, "creatures",
                      [&](const std::string& id, SourcePlace at, const YamlNode& v) {
                          ReadCreature(id, at, v, world);
                      });
            }
            const InSection in(*this, format_section::kRaw);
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
        },
        unread);
}

void Reader::ReadHero(const YamlNode& node, SourceWorld& world) {
    Fields(node, Table(kHeroSchema), "the hero",
           [&](const SchemaKey<SourceWorld>& row, const YamlNode& value) {
               if (Plain(row, value, world, {})) {
                   world.carriedAt = value.at;
                   return;
               }
               // start
               SourceRef ref = Ref(value, Noun(row, {}));
               if (!ref.id.empty()) world.start = std::move(ref);
           });
}

// Each text is held to its room by the checker, which says by how much it
// is too long.
void Reader::ReadEngineTexts(const YamlNode& node, SourceWorld& world) {
    Fields(node, std::span<const SchemaKey<SourceWorld>>(kEngineTextSchema), "texts",
           [&](const SchemaKey<SourceWorld>& row, const YamlNode& value) {
               const EngineTextEntry* entry = FindEngineText(row.key);
               world.texts[IndexOf(entry->text)] =
                   Text(value, TextKind::kLine, "the text " + std::string(row.key));
           });
}

void Reader::ReadExits(const YamlNode& node, SourceLocation& location, const std::string& of) {
    Fields(node, Table(kExitsSchema), "the exits of " + of,
           [&](const SchemaKey<SourceLocation>& row, const YamlNode& v) {
               std::size_t d = 0;
               while (kDirectionWords[d] != row.key) ++d;
               SourceExit& exit = location.exits[d];
               if (v.IsScalar() && v.plain && v.scalar == "out") {
                   exit.kind = SourceExit::Kind::kOut;
                   exit.target.at = v.at;
                   return;
               }
               exit.target = Ref(v, Noun(row, {}));
               if (!exit.target.id.empty()) exit.kind = SourceExit::Kind::kLocation;
           });
}

void Reader::ReadLocationLists(const SchemaKey<SourceLocation>& row, const YamlNode& value,
                               SourceLocation& location, const std::string& of) {
    const std::string key(row.key);
    const std::string what = key + " of " + of;
    if (key == "verbs") {
        location.verbs = Entries(value, Table(kVerbSchema), "the verbs of " + of, "a verb",
                                 [&](const SchemaKey<SourceVerb>& r, const YamlNode& v,
                                     SourceVerb& verb) { verb.item = Ref(v, Noun(r, {})); });
        // A verb written as nothing is no verb.
        std::erase_if(location.verbs, [&](const SourceVerb& verb) {
            if (!verb.name.bytes.empty()) return false;
            Error(verb.name.at, "a verb has a name; write it as {name: TEXT, item: ID}");
            return true;
        });
    }
    if (key == "dangers")
        location.dangers =
            Entries(value, Table(kDangerSchema), "the dangers of " + of, "a danger",
                    [&](const SchemaKey<SourceDanger>& r, const YamlNode& v, SourceDanger& danger) {
                        Record(r, v, danger.record, danger.recordAt);
                    });
    if (key == "barriers")
        location.barriers = Entries(
            value, Table(kBarrierSchema), "the barriers of " + of, "a barrier",
            [&](const SchemaKey<SourceBarrier>& r, const YamlNode& v, SourceBarrier& barrier) {
                Record(r, v, barrier.record, barrier.recordAt);
            });
    if (key == "examine_reveals")
        location.examineReveals =
            Entries(value, Table(kExamineRevealSchema), what, "an examine reveal",
                    [&](const SchemaKey<SourceReveal>& r, const YamlNode& v, SourceReveal& reveal) {
                        if (const auto n = Integer(v, r.lowest, r.highest, std::string(r.key)))
                            reveal.countdown = static_cast<std::int16_t>(*n);
                    });
    if (key == "use_reveals")
        location.useReveals = Entries(value, Table(kUseRevealSchema), what, "a use reveal");
    if (key == "take_triggers")
        location.takeTriggers = Entries(value, Table(kTriggerSchema), what, "a trigger");
    if (key == "examine_triggers")
        location.examineTriggers = Entries(value, Table(kTriggerSchema), what, "a trigger");
    if (key == "use_triggers")
        location.useTriggers = Entries(value, Table(kTriggerSchema), what, "a trigger");
}

void Reader::ReadLocation(const std::string& id, SourcePlace at, const YamlNode& node,
                          SourceWorld& world) {
    SourceLocation location;
    location.id = id;
    location.at = at;
    const std::string of = "location " + id;
    Fields(node, Table(kLocationSchema), of,
           [&](const SchemaKey<SourceLocation>& row, const YamlNode& value) {
               if (Plain(row, value, location, of)) return;
               const std::string_view key = row.key;
               if (key == "number") {
                   if (const auto n = Integer(value, row.lowest, row.highest, Noun(row, of)))
                       location.number = static_cast<int>(*n);
                   location.numberAt = value.at;
               } else if (key == "exits") {
                   ReadExits(value, location, of);
               } else if (key == "creatures") {
                   location.creatures = RefList(value, Noun(row, of));
                   location.creaturesAt = value.at;
               } else {
                   ReadLocationLists(row, value, location, of);
               }
           });
    if (location.id == "out")
        Error(at, "\"out\" is the way out of the world and cannot be a location's id",
              format_section::kIds);
    Grow(world.locations, at);
    world.locations.push_back(std::move(location));
}

void Reader::ReadItem(const std::string& id, SourcePlace at, const YamlNode& node,
                      SourceWorld& world) {
    SourceItem item;
    item.id = id;
    item.at = at;
    const std::string of = "item " + id;
    Fields(node, Table(kItemSchema), of,
           [&](const SchemaKey<SourceItem>& row, const YamlNode& value) {
               if (Plain(row, value, item, of)) return;
               const std::string_view key = row.key;
               if (key == "number") {
                   if (const auto n = Integer(value, row.lowest, row.highest, Noun(row, of)))
                       item.number = static_cast<int>(*n);
                   item.numberAt = value.at;
               }
               if (key == "staged_examine" || key == "staged_use") {
                   const bool examine = key == "staged_examine";
                   auto& texts = examine ? item.stagedExamine : item.stagedUse;
                   (examine ? item.stagedExamineAt : item.stagedUseAt) = value.at;
                   // Told once a list, at its first plain text.
                   bool trapped = false;
                   List(value, std::string(key) + " of " + of, [&](const YamlNode& entry) {
                       if (value.flow && entry.IsScalar() && entry.plain && !trapped) {
                           Error(entry.at, CommaTrap(std::string(key) + " of " + of));
                           trapped = true;
                       }
                       Grow(texts, entry.at);
                       texts.push_back(Text(entry, TextKind::kText, "a staged text of " + of));
                   });
               }
               if (key == "kills")
                   List(value, "kills of " + of, [&](const YamlNode& entry) {
                       for (std::size_t k = 0; k < std::size(kDeathWords); ++k) {
                           if (entry.IsScalar() && entry.plain && entry.scalar == kDeathWords[k]) {
                               item.kills[k] = true;
                               return;
                           }
                       }
                       Error(entry.at, "kills lists take, use and examine");
                   });
               if (key == "death")
                   Fields(value, Table(kDeathTextsSchema), "the death texts of " + of,
                          [&](const SchemaKey<SourceItem>& death, const YamlNode& v) {
                              std::size_t d = 0;
                              while (kDeathWords[d] != death.key) ++d;
                              item.death[d] = Text(v, TextKind::kText, "a death text of " + of);
                          });
           });
    Grow(world.items, at);
    world.items.push_back(std::move(item));
}

void Reader::ReadCreature(const std::string& id, SourcePlace at, const YamlNode& node,
                          SourceWorld& world) {
    SourceCreature creature;
    creature.id = id;
    creature.at = at;
    const std::string of = "creature " + id;
    Fields(node, Table(kCreatureSchema), of,
           [&](const SchemaKey<SourceCreature>& row, const YamlNode& value) {
               // location, read by hand: it may be left out.
               if (!Plain(row, value, creature, of)) creature.location = Ref(value, Noun(row, of));
           });
    Grow(world.creatures, at);
    world.creatures.push_back(std::move(creature));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void Reader::ReadRawBytes(const YamlNode& node, DataFile file, SourceWorld& world) {
    List(node, "raw bytes", [&](const YamlNode& entry) {
        RawBytes raw{file, 0, 0, {}, entry.at};
        const bool whole =
            Fields(entry, Table(kRawBytesSchema), "a run of raw bytes",
                   [&](const SchemaKey<RawBytes>& f, const YamlNode& value) {
                       if (f.key == "record")
                           if (const auto n = Integer(value, f.lowest, f.highest, "record"))
                               raw.record = static_cast<std::size_t>(*n);
                       if (f.key == "offset")
                           if (const auto n = Integer(value, 0, RecordSizeOf(file) - 1, "offset"))
                               raw.offset = static_cast<std::size_t>(*n);
                       if (f.key == "hex") {
                           const std::string& digits = value.scalar;
                           raw.bytes.reserve(digits.size() / 2);
                           Count(value.at, HeapBytesOf(raw.bytes));
                           bool ok = value.IsScalar() && !digits.empty() && digits.size() % 2 == 0;
                           for (std::size_t i = 0; ok && i < digits.size(); i += 2) {
                               const int high = HexDigit(digits[i]), low = HexDigit(digits[i + 1]);
                               ok = high >= 0 && low >= 0;
                               raw.bytes += static_cast<char>(high * 16 + low);
                           }
                           if (!ok) Error(value.at, "hex is an even number of hexadecimal digits");
                       }
                   });
        if (!whole || !entry.IsMap()) return;
        Grow(world.rawBytes, entry.at);
        world.rawBytes.push_back(std::move(raw));
    });
}

void Reader::ReadRaw(const YamlNode& node, SourceWorld& world) {
    if (node.IsNull()) return;
    if (!node.IsMap()) {
        Error(node.at, "raw must be a map of world file names");
        return;
    }
    for (std::size_t k = 0; k < node.MapSize(); ++k) {
        StopIfSignalled();
        const YamlNode& key = node.Key(k);
        std::optional<DataFile> file;
        for (const DataFile member : kWorldSet)
            if (key.IsScalar() && key.scalar == NameOf(member)) file = member;
        if (!file) {
            Error(key.at, "raw names the plain files of the world set (lokace.dta, ...)");
            continue;
        }
        Fields(node.Value(k), Table(kRawFileSchema), "raw " + key.scalar,
               [&](const SchemaKey<SourceWorld>& field, const YamlNode& v) {
                   if (field.key == "records") {
                       if (const auto n = Integer(v, field.lowest, field.highest, "records")) {
                           Grow(world.rawCounts, v.at);
                           world.rawCounts.push_back({*file, static_cast<std::size_t>(*n), v.at});
                       }
                   }
                   if (field.key == "bytes") ReadRawBytes(v, *file, world);
               });
    }
}

}  // namespace

std::string JoinPath(const std::string& folder, const char* name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool IsValidId(std::string_view id) {
    if (id.empty() || id.size() > kIdCapacity) return false;
    const auto letter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    };
    if (!letter(id[0])) return false;
    for (const char c : id)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '-') return false;
    return true;
}

SourceWorld ReadWorldYaml(const SourceFile& file, MessageLog& log) {
    SourceWorld world;
    world.worldFile = file.Name();
    if (const std::size_t bad = FirstMalformedUtf8(file.Bytes()); bad != std::string_view::npos) {
        log.Error(file.Name(), file.PlaceAt(bad),
                  "this byte is not UTF-8; world.yaml is written in UTF-8", format_section::kTexts);
        throw SourceStop{};
    }
    // YAML allows no control characters in the file itself (an escape in a
    // double-quoted text writes one); yaml-cpp would pass over some of them.
    const std::string_view bytes = file.Bytes();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % kBytesBetweenStopPolls == 0) StopIfSignalled();
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", byte);
            log.Error(
                file.Name(), file.PlaceAt(i),
                std::string("a control character (byte ") + hex +
                    ") stands here; write it as an escape in a double-quoted text (\"\\x01\")",
                format_section::kTexts);
            throw SourceStop{};
        }
    }
    ReadingBudget budget(bytes.size());
    // The line index is far within it: at most 4 bytes a byte of the file.
    budget.Take(file.IndexBytes());
    const YamlNode root = ParseYaml(file, budget, log);
    Reader reader(file, budget, log);
    reader.ReadWorld(root, world);
    return world;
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
        if (!std::filesystem::exists(path, error)) continue;
        try {
            const SourceFile file(path, ReadInputFile(path, kMostScreenTextBytes));
            screen->present = true;
            screen->bytes = EncodeScreenText(file, screen->exactLineEnds, log);
        } catch (const RuntimeError&) {
            log.Error(path, {}, "cannot read the file");
        }
    }
    return world;
}

}  // namespace vartomel

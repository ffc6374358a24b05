#include "views/world_json_schema.hpp"

#include "platform/cp852.hpp"
#include "source/world_schema.hpp"

namespace vartomel {

namespace {

JsonValue Object() {
    return JsonValue{};
}

JsonValue Ref(const std::string& def) {
    return Object().Set("$ref", JsonValue::String("#/definitions/" + def));
}

// A type, or a type that may also be written as nothing ("key:").
JsonValue Types(const char* type, bool orNothing) {
    if (!orNothing) return JsonValue::String(type);
    return JsonValue::Array({JsonValue::String(type), JsonValue::String("null")});
}

const char* DefName(EntryTable table) {
    switch (table) {
        case EntryTable::kHero:
            return "hero";
        case EntryTable::kLocation:
            return "location";
        case EntryTable::kItem:
            return "item";
        case EntryTable::kCreature:
            return "creature";
        case EntryTable::kExits:
            return "exits";
        case EntryTable::kVerb:
            return "verb";
        case EntryTable::kDanger:
            return "danger";
        case EntryTable::kBarrier:
            return "barrier";
        case EntryTable::kExamineReveal:
            return "examine_reveal";
        case EntryTable::kUseReveal:
            return "use_reveal";
        case EntryTable::kTrigger:
            return "trigger";
        case EntryTable::kDeathTexts:
            return "death_texts";
        case EntryTable::kRawFile:
            return "raw_file";
        case EntryTable::kRawBytes:
            return "raw_bytes";
        case EntryTable::kTexts:
            return "engine_texts";
        case EntryTable::kNone:
            break;
    }
    return "";
}

template <typename Record>
JsonValue Property(const SchemaKey<Record>& row) {
    JsonValue p;
    const auto list = [&](JsonValue items) {
        p.Set("type", Types("array", true)).Set("items", std::move(items));
        if (row.capacity > 0) p.Set("maxItems", JsonValue::Number(static_cast<int>(row.capacity)));
    };
    switch (row.kind) {
        case ValueKind::kText:
            p = Ref("text");
            break;
        case ValueKind::kName:
            p = Ref("name");
            break;
        case ValueKind::kFlag:
            p.Set("type", JsonValue::String("boolean"));
            break;
        case ValueKind::kNumber:
            p.Set("type", JsonValue::String("integer"))
                .Set("minimum", JsonValue::Number(row.lowest))
                .Set("maximum", JsonValue::Number(row.highest));
            break;
        case ValueKind::kItem:
        case ValueKind::kLocation:
        case ValueKind::kExit:
            p = Ref("id");
            break;
        case ValueKind::kItemList:
        case ValueKind::kCreatureList:
            list(Ref("id"));
            break;
        case ValueKind::kTextList:
            list(Ref("text"));
            break;
        case ValueKind::kWordList: {
            JsonValue words = JsonValue::Array();
            for (const std::string_view word : row.words)
                words.elements.push_back(JsonValue::String(std::string(word)));
            list(Object().Set("enum", std::move(words)));
            break;
        }
        case ValueKind::kEntryList:
            list(Ref(DefName(row.entry)));
            break;
        case ValueKind::kMap:
            p = Ref(DefName(row.entry));
            break;
        case ValueKind::kIdMap:
            p.Set("type", Types("object", true))
                .Set("propertyNames", Ref("id"))
                .Set("additionalProperties", Ref(DefName(row.entry)));
            break;
        case ValueKind::kRaw:
            p.Set("type", Types("object", true))
                .Set("additionalProperties", Ref(DefName(row.entry)));
            break;
        case ValueKind::kHex:
            p.Set("type",
                  JsonValue::Array({JsonValue::String("string"), JsonValue::String("integer")}))
                .Set("pattern", JsonValue::String("^([0-9a-fA-F]{2})+$"));
            break;
    }
    // A $ref stands alone in older drafts: the summary goes beside it in an allOf.
    if (p.Find("$ref") != nullptr) p = Object().Set("allOf", JsonValue::Array({std::move(p)}));
    p.Set("description", JsonValue::String(std::string(row.summary)));
    return p;
}

template <typename Record>
JsonValue Map(std::span<const SchemaKey<Record>> table, const char* description) {
    JsonValue properties;
    JsonValue required = JsonValue::Array();
    for (const SchemaKey<Record>& row : table) {
        properties.Set(std::string(row.key), Property(row));
        if (row.required) required.elements.push_back(JsonValue::String(std::string(row.key)));
    }
    JsonValue map;
    map.Set("description", JsonValue::String(description));
    // A map with keys it must have is never nothing; another may be written as nothing.
    map.Set("type", Types("object", required.elements.empty()));
    map.Set("additionalProperties", JsonValue::Bool(false));
    map.Set("properties", std::move(properties));
    if (!required.elements.empty()) map.Set("required", std::move(required));
    return map;
}

// Every key of `texts`, with where its text stands, its room and today's text.
JsonValue EngineTextsMap() {
    JsonValue properties;
    for (const EngineTextEntry& entry : kEngineTexts)
        properties.Set(
            std::string(entry.key),
            Object()
                .Set("description",
                     JsonValue::String(std::string(entry.where) + "; at most " +
                                       std::to_string(entry.room) + " characters; today: \"" +
                                       Cp852ToUtf8(entry.today.view()) + "\""))
                .Set("type", Types("string", true))
                .Set("pattern", JsonValue::String("^[^\\n]*$"))
                .Set("maxLength", JsonValue::Number(static_cast<int>(entry.room))));
    JsonValue map;
    map.Set("description",
            JsonValue::String("the engine's own texts as the world shows them; a text left out "
                              "shows today's"));
    map.Set("type", Types("object", true));
    map.Set("additionalProperties", JsonValue::Bool(false));
    map.Set("properties", std::move(properties));
    return map;
}

}  // namespace

JsonValue WorldJsonSchema() {
    JsonValue defs;
    defs.Set("id",
             Object()
                 .Set("description",
                      JsonValue::String("a word of ASCII letters, digits, _ and - that starts "
                                        "with a letter or _"))
                 .Set("type", JsonValue::String("string"))
                 .Set("pattern", JsonValue::String("^[A-Za-z_][A-Za-z0-9_-]{0," +
                                                   std::to_string(kIdCapacity - 1) + "}$")));
    defs.Set("text",
             Object()
                 .Set("description", JsonValue::String("a text of the world; a line break ends a "
                                                       "line on the screen"))
                 .Set("type", Types("string", true))
                 .Set("maxLength", JsonValue::Number(static_cast<int>(kTextCapacity))));
    defs.Set("name", Object()
                         .Set("description", JsonValue::String("a name on one line"))
                         .Set("type", Types("string", true))
                         .Set("pattern", JsonValue::String("^[^\\n]*$"))
                         .Set("maxLength", JsonValue::Number(static_cast<int>(kNameCapacity))));
    defs.Set("hero", Map<SourceWorld>(kHeroSchema, "the hero"));
    defs.Set("location", Map<SourceLocation>(kLocationSchema, "a location"));
    defs.Set("item", Map<SourceItem>(kItemSchema, "an item"));
    defs.Set("creature", Map<SourceCreature>(kCreatureSchema, "a creature"));
    defs.Set("exits", Map<SourceLocation>(kExitsSchema, "the exits of a location"));
    defs.Set("verb", Map<SourceVerb>(kVerbSchema, "a verb of a location"));
    defs.Set("danger", Map<SourceDanger>(kDangerSchema, "a danger"));
    defs.Set("barrier", Map<SourceBarrier>(kBarrierSchema, "a barrier"));
    defs.Set("examine_reveal", Map<SourceReveal>(kExamineRevealSchema, "an examine reveal"));
    defs.Set("use_reveal", Map<SourceReveal>(kUseRevealSchema, "a use reveal"));
    defs.Set("trigger", Map<SourceTrigger>(kTriggerSchema, "a trigger"));
    defs.Set("death_texts", Map<SourceItem>(kDeathTextsSchema, "an item's death texts"));
    defs.Set("raw_file", Map<SourceWorld>(kRawFileSchema, "the raw bytes of one world file"));
    defs.Set("raw_bytes", Map<RawBytes>(kRawBytesSchema, "a run of raw bytes"));
    defs.Set("engine_texts", EngineTextsMap());

    JsonValue schema = Map<SourceWorld>(kWorldSchema, "world.yaml: a world for vartomel");
    JsonValue root;
    root.Set("$schema", JsonValue::String("http://json-schema.org/draft-07/schema#"));
    root.Set("title", JsonValue::String("vartomel world.yaml"));
    root.Set("$comment", JsonValue::String("Written by vartomel-world schema; do not edit."));
    for (auto& [key, value] : schema.members) root.Set(key, std::move(value));
    root.Set("definitions", std::move(defs));
    return root;
}

std::string WorldJsonSchemaText() {
    return PrintJson(WorldJsonSchema());
}

}  // namespace vartomel

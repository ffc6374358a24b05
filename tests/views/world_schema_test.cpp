// The editor's schema: docs/world.schema.json is what `vartomel-world schema`
// writes, and the demo world and the documented example validate against it
// (with a validator of the few JSON Schema keywords the schema uses), while a
// misspelt key, a list over its capacity and a trigger without its template
// do not.

#include "source/world_schema.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "platform/cp852.hpp"
#include "source/yaml_tree.hpp"
#include "tests/support/source_folder.hpp"
#include "views/world_json_schema.hpp"

namespace vartomel {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(__FILE__).parent_path().parent_path().parent_path();

// What JSON type a YAML node reads as in an editor: plain null, booleans and
// whole numbers are not strings.
std::string TypeOf(const YamlNode& node) {
    if (node.IsNull()) return "null";
    if (node.IsMap()) return "object";
    if (node.IsSequence()) return "array";
    if (!node.plain) return "string";
    const std::string& s = node.scalar;
    if (s.empty() || s == "null" || s == "~") return "null";
    if (s == "true" || s == "false") return "boolean";
    static const std::regex kInteger("-?[0-9]+");
    if (std::regex_match(s, kInteger)) return "integer";
    return "string";
}

class Validator {
  public:
    explicit Validator(const JsonValue& root) : root_(root) {}

    void Validate(const JsonValue& schema, const YamlNode& node, const std::string& path) {
        if (const JsonValue* ref = schema.Find("$ref")) {
            const std::string name = ref->text.substr(std::string("#/definitions/").size());
            Validate(*root_.Find("definitions")->Find(name), node, path);
        }
        if (const JsonValue* all = schema.Find("allOf"))
            for (const JsonValue& part : all->elements) Validate(part, node, path);
        const std::string type = TypeOf(node);
        if (const JsonValue* types = schema.Find("type")) {
            bool ok = false;
            for (const JsonValue& t :
                 types->kind == JsonValue::Kind::kArray ? types->elements : std::vector{*types})
                ok = ok || t.text == type || (t.text == "number" && type == "integer");
            if (!ok) return Fail(path, "is " + type);
        }
        if (const JsonValue* words = schema.Find("enum")) {
            bool ok = false;
            for (const JsonValue& word : words->elements) ok = ok || word.text == node.scalar;
            if (!ok) Fail(path, "is not one of the words");
        }
        if (type == "string") String(schema, node.scalar, path);
        if (type == "integer") {
            const long long n = std::stoll(node.scalar);
            if (const JsonValue* low = schema.Find("minimum"); low && n < std::stoll(low->text))
                Fail(path, "is below the minimum");
            if (const JsonValue* high = schema.Find("maximum"); high && n > std::stoll(high->text))
                Fail(path, "is above the maximum");
        }
        if (type == "array") {
            if (const JsonValue* most = schema.Find("maxItems");
                most && node.children.size() > std::stoul(most->text))
                Fail(path, "holds too many entries");
            if (const JsonValue* items = schema.Find("items"))
                for (std::size_t k = 0; k < node.children.size(); ++k)
                    Validate(*items, node.children[k], path + "[" + std::to_string(k) + "]");
        }
        if (type == "object") Object(schema, node, path);
    }

    std::vector<std::string> failures;

  private:
    void Fail(const std::string& path, const std::string& what) {
        failures.push_back(path + " " + what);
    }
    void String(const JsonValue& schema, const std::string& text, const std::string& path) {
        if (const JsonValue* pattern = schema.Find("pattern")) {
            auto compiled = patterns_.find(pattern->text);
            if (compiled == patterns_.end())
                compiled = patterns_.emplace(pattern->text, std::regex(pattern->text)).first;
            if (!std::regex_search(text, compiled->second))
                Fail(path, "does not match " + pattern->text);
        }
        if (const JsonValue* longest = schema.Find("maxLength");
            longest && DecodeUtf8(text).size() > std::stoul(longest->text))
            Fail(path, "is too long");
    }
    void Object(const JsonValue& schema, const YamlNode& node, const std::string& path) {
        const JsonValue* properties = schema.Find("properties");
        const JsonValue* others = schema.Find("additionalProperties");
        for (std::size_t k = 0; k < node.MapSize(); ++k) {
            const std::string& key = node.Key(k).scalar;
            if (const JsonValue* names = schema.Find("propertyNames"))
                Validate(*names, node.Key(k), path + "." + key);
            const JsonValue* property = properties ? properties->Find(key) : nullptr;
            if (property) {
                Validate(*property, node.Value(k), path + "." + key);
            } else if (others && others->kind == JsonValue::Kind::kBool && !others->flag) {
                Fail(path + "." + key, "is no key of the schema");
            } else if (others && others->kind == JsonValue::Kind::kObject) {
                Validate(*others, node.Value(k), path + "." + key);
            }
        }
        if (const JsonValue* required = schema.Find("required"))
            for (const JsonValue& key : required->elements) {
                bool found = false;
                for (std::size_t k = 0; k < node.MapSize(); ++k)
                    found = found || node.Key(k).scalar == key.text;
                if (!found) Fail(path, "lacks " + key.text);
            }
    }

    const JsonValue& root_;
    std::map<std::string, std::regex> patterns_;
};

std::vector<std::string> Failures(const std::string& yaml) {
    MessageLog log;
    ReadingBudget budget(yaml.size());
    const YamlNode root = ParseYaml(SourceFile("world.yaml", yaml), budget, log);
    const JsonValue schema = WorldJsonSchema();
    Validator validator(schema);
    validator.Validate(schema, root, "world.yaml");
    return validator.failures;
}

TEST(WorldSchema, TheDocumentedFileIsTheGeneratedOne) {
    EXPECT_EQ(testing::ReadText(kRoot / "docs" / "world.schema.json"), WorldJsonSchemaText())
        << "write it again with: vartomel-world schema -o docs/world.schema.json";
    const testing::ToolResult printed = testing::RunTool({"schema"});
    EXPECT_EQ(printed.code, 0);
    EXPECT_EQ(printed.out, WorldJsonSchemaText());
}

TEST(WorldSchema, TheDemoAndTheDocumentedExampleValidate) {
    for (const std::string& yaml : {testing::ReadText(kRoot / "worlds" / "demo" / "world.yaml"),
                                    testing::DocumentedFile("world.yaml")}) {
        ASSERT_FALSE(yaml.empty());
        const std::vector<std::string> failures = Failures(yaml);
        EXPECT_TRUE(failures.empty()) << failures.front();
    }
}

TEST(WorldSchema, WhatTheReaderRefusesTheEditorMarks) {
    std::string hundred;
    for (int k = 0; k < 100; ++k) hundred += k ? ", x" : "x";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"locations: {a: {descripton: Les.}}\n", "world.yaml.locations.a.descripton is no key"},
        {"locations: {a: {items: [" + hundred + "]}}\n",
         "world.yaml.locations.a.items holds too many entries"},
        {"locations: {a: {take_triggers: [{item: x, target: a}]}}\n",
         "world.yaml.locations.a.take_triggers[0] lacks template"},
        {"items: {x: {name: \"" + std::string(31, 'n') + "\"}}\n",
         "world.yaml.items.x.name is too long"},
        {"items: {x: {kills: [eat]}}\n", "world.yaml.items.x.kills[0] is not one of the words"},
        {"items: {2x: {}}\n", "world.yaml.items.2x does not match"},
        {"locations: {a: {number: 0}}\n", "world.yaml.locations.a.number is below the minimum"},
    };
    for (const auto& [yaml, expected] : cases) {
        SCOPED_TRACE(yaml);
        const std::vector<std::string> failures = Failures(yaml);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].substr(0, expected.size()), expected) << failures[0];
    }
}

// The world source fuzzer's dictionary offers every key of the schema.
TEST(WorldSchema, TheFuzzDictionaryHoldsEveryKey) {
    const std::string dictionary = testing::ReadText(kRoot / "fuzz" / "world_source.dict");
    std::vector<std::string_view> keys;
    const auto add = [&keys](const auto& table) {
        for (const auto& row : table) keys.push_back(row.key);
    };
    add(kWorldSchema), add(kHeroSchema), add(kLocationSchema), add(kItemSchema);
    add(kCreatureSchema), add(kExitsSchema), add(kVerbSchema), add(kDangerSchema);
    add(kBarrierSchema), add(kExamineRevealSchema), add(kUseRevealSchema), add(kTriggerSchema);
    add(kDeathTextsSchema), add(kRawFileSchema), add(kRawBytesSchema), add(kEngineTextSchema);
    for (const std::string_view key : keys) {
        const std::string entry = "=\"" + std::string(key) + ": \"";
        EXPECT_NE(dictionary.find(entry), std::string::npos) << key;
    }
}

}  // namespace
}  // namespace vartomel

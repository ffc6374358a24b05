#pragma once
// A JSON value small enough for what the tools write (the editor's schema):
// objects keep their members in the order given, so that the printed file
// is the same on every run.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vartomel {

struct JsonValue {
    enum class Kind : std::uint8_t { kObject, kArray, kString, kNumber, kBool };

    Kind kind = Kind::kObject;
    std::string text;  // a string's characters (UTF-8), a number's digits
    bool flag = false;
    std::vector<std::pair<std::string, JsonValue>> members;
    std::vector<JsonValue> elements;

    static JsonValue String(std::string text) { return Of(Kind::kString, std::move(text)); }
    static JsonValue Number(std::int64_t n) { return Of(Kind::kNumber, std::to_string(n)); }
    static JsonValue Bool(bool b) {
        JsonValue value = Of(Kind::kBool, {});
        value.flag = b;
        return value;
    }
    static JsonValue Array(std::vector<JsonValue> elements = {}) {
        JsonValue array = Of(Kind::kArray, {});
        array.elements = std::move(elements);
        return array;
    }
    static JsonValue Of(Kind kind, std::string text) {
        JsonValue value;
        value.kind = kind;
        value.text = std::move(text);
        return value;
    }

    // Adds (or replaces) an object's member; returns this object.
    JsonValue& Set(const std::string& key, JsonValue value);
    // The member of that key, or null.
    const JsonValue* Find(const std::string& key) const;
};

// Two spaces a level, one member or element a line, a final line break.
std::string PrintJson(const JsonValue& value);

}  // namespace vartomel

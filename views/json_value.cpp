#include "views/json_value.hpp"

#include <cstdio>

#include "source/json_string.hpp"

namespace vartomel {

namespace {

void Print(std::string& out, const JsonValue& value, std::size_t indent) {
    switch (value.kind) {
        case JsonValue::Kind::kString:
            out += JsonString(value.text);
            return;
        case JsonValue::Kind::kNumber:
            out += value.text;
            return;
        case JsonValue::Kind::kBool:
            out += value.flag ? "true" : "false";
            return;
        case JsonValue::Kind::kArray:
            // An array of plain values stays on one line.
            if (value.elements.empty() || value.elements.front().kind != JsonValue::Kind::kObject) {
                out += '[';
                for (std::size_t k = 0; k < value.elements.size(); ++k) {
                    if (k > 0) out += ", ";
                    Print(out, value.elements[k], indent);
                }
                out += ']';
                return;
            }
            out += "[\n";
            for (std::size_t k = 0; k < value.elements.size(); ++k) {
                out.append(indent + 2, ' ');
                Print(out, value.elements[k], indent + 2);
                out += k + 1 < value.elements.size() ? ",\n" : "\n";
            }
            out.append(indent, ' ');
            out += ']';
            return;
        case JsonValue::Kind::kObject:
            if (value.members.empty()) {
                out += "{}";
                return;
            }
            out += "{\n";
            for (std::size_t k = 0; k < value.members.size(); ++k) {
                out.append(indent + 2, ' ');
                out += JsonString(value.members[k].first);
                out += ": ";
                Print(out, value.members[k].second, indent + 2);
                out += k + 1 < value.members.size() ? ",\n" : "\n";
            }
            out.append(indent, ' ');
            out += '}';
            return;
    }
}

}  // namespace

JsonValue& JsonValue::Set(const std::string& key, JsonValue value) {
    for (auto& [name, member] : members)
        if (name == key) {
            member = std::move(value);
            return *this;
        }
    members.emplace_back(key, std::move(value));
    return *this;
}

const JsonValue* JsonValue::Find(const std::string& key) const {
    for (const auto& [name, member] : members)
        if (name == key) return &member;
    return nullptr;
}

std::string PrintJson(const JsonValue& value) {
    std::string out;
    Print(out, value, 0);
    out += '\n';
    return out;
}

}  // namespace vartomel

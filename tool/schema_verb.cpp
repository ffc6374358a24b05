// vartomel-world schema [-o FILE]: the JSON Schema of world.yaml for an
// author's editor, made from the schema tables, so that it cannot drift from
// what the reader takes.

#include <fstream>

#include "tool/source_verbs.hpp"
#include "tool/verb_arguments.hpp"
#include "views/world_json_schema.hpp"

namespace vartomel {

namespace {

constexpr const char* kSchemaHelp =
    "usage: vartomel-world schema [-o FILE]\n"
    "\n"
    "Prints the JSON Schema of world.yaml, or writes it into FILE. An editor that\n"
    "knows YAML language servers checks and completes world.yaml with it when the\n"
    "file's first line names it:\n"
    "\n"
    "  # yaml-language-server: $schema=PATH/world.schema.json\n"
    "\n"
    "docs/world.schema.json is this schema.\n";

int RunSchema(std::span<const std::string> arguments, std::ostream& out, std::ostream& err) {
    std::span<const std::string> rest = arguments;
    std::string path;
    if (!rest.empty() && rest[0] == "-o" && rest.size() >= 2 && !rest[1].empty()) {
        path = rest[1];
        rest = rest.subspan(2);
    }
    // "--" ends the options, as in every verb; no operand may follow it.
    if (!rest.empty() && rest[0] == kEndOfOptions) rest = rest.subspan(1);
    if (!rest.empty()) throw UsageError("schema takes nothing, or -o FILE");
    const std::string schema = WorldJsonSchemaText();
    if (path.empty()) {
        out << schema;
        return kToolDone;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << schema;
    file.close();
    if (!file) {
        err << "vartomel-world: cannot write " << path << "\n";
        return kToolErrors;
    }
    return kToolDone;
}

}  // namespace

extern const ToolVerb kSchemaVerb = {
    "schema",    "[-o FILE]", "print the JSON Schema of world.yaml for an editor",
    kSchemaHelp, RunSchema,
};

}  // namespace vartomel

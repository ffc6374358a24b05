#pragma once
// vartomel-world schema [-o FILE]: the JSON Schema of world.yaml for an
// author's editor, made from the schema tables.

#include <ostream>
#include <span>
#include <string>

namespace vartomel {

inline constexpr const char* kSchemaHelp =
    "usage: vartomel-world schema [-o FILE]\n"
    "\n"
    "Prints the JSON Schema of world.yaml, or writes it into FILE. An editor that\n"
    "knows YAML language servers checks and completes world.yaml with it when the\n"
    "file's first line names it:\n"
    "\n"
    "  # yaml-language-server: $schema=PATH/world.schema.json\n"
    "\n"
    "docs/world.schema.json is this schema.\n";

// The verb's arguments after "schema". Returns the exit code; usage errors go to err.
int RunSchemaVerb(std::span<const std::string> arguments, std::ostream& out, std::ostream& err);

}  // namespace vartomel

#pragma once
// The JSON Schema of world.yaml for an author's editor, made from the
// schema tables (world_schema.hpp), so that it always says what the reader
// reads. `vartomel-world schema` prints it; docs/world.schema.json is it.

#include <string>

#include "views/json_value.hpp"

namespace vartomel {

JsonValue WorldJsonSchema();

// The schema as docs/world.schema.json holds it.
std::string WorldJsonSchemaText();

}  // namespace vartomel

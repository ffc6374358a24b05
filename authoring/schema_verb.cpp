#include "authoring/schema_verb.hpp"

#include <fstream>

#include "authoring/world_json_schema.hpp"
#include "authoring/world_tool.hpp"

namespace vartomel {

int RunSchemaVerb(std::span<const std::string> arguments, std::ostream& out, std::ostream& err) {
    const std::string schema = WorldJsonSchemaText();
    if (arguments.empty()) {
        out << schema;
        return kToolDone;
    }
    if (arguments.size() != 2 || arguments[0] != "-o" || arguments[1].empty()) {
        err << "vartomel-world: schema takes nothing, or -o FILE\n" << kSchemaHelp;
        return kToolErrors;
    }
    std::ofstream file(arguments[1], std::ios::binary | std::ios::trunc);
    file << schema;
    file.close();
    if (!file) {
        err << "vartomel-world: cannot write " << arguments[1] << "\n";
        return kToolErrors;
    }
    return kToolDone;
}

}  // namespace vartomel

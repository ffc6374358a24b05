#pragma once
// Writes a world source as an author would: world.yaml in block style, ids
// in flow lists, texts as literal blocks where they span lines, plain where
// that is safe and double-quoted otherwise; help.txt and logo.txt as UTF-8.
// Reading what it writes gives the same source back.

#include <optional>
#include <string>

#include "source/world_source.hpp"

namespace vartomel {

struct WrittenSource {
    std::string worldYaml;
    std::optional<std::string> help, logo;
};

WrittenSource WriteWorldSource(const SourceWorld& source);

// A text of the world (code page 852, CR for a line break) as a YAML value
// after "key:" at the given indentation: " value" or " |-" and its lines.
std::string YamlTextValue(std::string_view cp852, std::size_t indent);

}  // namespace vartomel

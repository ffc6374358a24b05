#pragma once
// What the studio's page reads of a world, as JSON: the checker's messages
// as diagnostics, and the ids the source names, for the editor's completion.

#include <string>

#include "source/source_messages.hpp"
#include "source/world_source.hpp"

namespace vartomel {

// The messages in the order `check` prints them, each
//   {"file", "line", "column", "severity": "error"|"warning", "message",
//    "section", "text"}
// where message is the message's own text, section the part of
// docs/world-format.md it points to ("" for none) and text the whole line
// `check` prints; line and column are 0 when the place is not known.
std::string DiagnosticsJson(const MessageLog& log);

// {"locations": [...], "items": [...], "creatures": [...]}: the ids in the
// order of the source.
std::string IdsJson(const SourceWorld& world);

}  // namespace vartomel

#pragma once
// The studio's world: the author's source folder (world.yaml, help.txt,
// logo.txt) read, compiled and checked as `vartomel-world check` does it,
// so that the studio's diagnostics are the checker's own, with the same text,
// line and column; and compiled as `build` does it, from a start the author
// chose when one is given.

#include <optional>
#include <string>

#include "compile/world_compiler.hpp"
#include "source/source_messages.hpp"
#include "source/world_source.hpp"

namespace vartomel {

struct StudioWorld {
    MessageLog log;
    // The source as read; absent when reading stopped (a YAML syntax error).
    std::optional<SourceWorld> source;
    // The world compiled and checked; absent when there was an error.
    std::optional<CompiledWorld> compiled;
};

// Reads, compiles and checks the source in folder ("" for the working
// folder, whose files the messages then name as they are: "world.yaml").
// A start (a location id) overrides where the hero starts, as
// `vartomel-world play --from` begins there; an unknown one is an error at
// the hero's start.
StudioWorld CheckStudioSource(const std::string& folder, const std::string& start = {});

}  // namespace vartomel

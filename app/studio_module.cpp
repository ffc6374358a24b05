// The studio's module (vartomel-studio.js, the web build): the author's wing
// compiled to WebAssembly for the studio page and its solver's worker. The
// page keeps the author's files in the module's memory file system, in its
// working folder, and calls these with plain C strings; each answer is UTF-8
// JSON (or DOT), valid until the next call of the same function. Nothing here
// waits for the page: the module has no Asyncify, unlike the game's.
//
//   vartomel_studio_check()             {"diagnostics": [...], "errors", "warnings",
//                                        "ids": {...} | null}
//   vartomel_studio_build(start, dir)   builds as `build` does into dir (from
//                                        the location id start, or the world's
//                                        own start for ""): {"built", "diagnostics"}
//   vartomel_studio_map()               the map's DOT, or "" for a source with errors
//   vartomel_studio_schema()            the JSON Schema of world.yaml
//   vartomel_studio_trace(start, cmds)  the hero after each command (one a line)
//   vartomel_studio_solve(states, s)    the solver's JSON report, or {"error"}

#include <emscripten.h>

#include <exception>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "compile/built_world.hpp"
#include "solver/solve_report.hpp"
#include "solver/solver.hpp"
#include "source/json_string.hpp"
#include "studio/hero_trace.hpp"
#include "studio/studio_json.hpp"
#include "studio/studio_source.hpp"
#include "views/world_json_schema.hpp"
#include "views/world_map.hpp"

namespace {

using namespace vartomel;

// The working folder: the page makes it the module's own.
const std::string kFolder;

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return lines;
}

std::string ErrorJson(const std::string& message) {
    return "{\"error\":" + JsonString(message) + "}";
}

// Every answer goes through here: a failure is said, never thrown into the page.
template <typename Make>
const char* Answer(std::string& kept, Make&& make) {
    try {
        kept = make();
    } catch (const std::exception& error) {
        kept = ErrorJson(error.what());
    } catch (...) {
        kept = ErrorJson("unknown failure");
    }
    return kept.c_str();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* vartomel_studio_check() {
    static std::string kept;
    return Answer(kept, [] {
        const StudioWorld world = CheckStudioSource(kFolder);
        return "{\"diagnostics\":" + DiagnosticsJson(world.log) +
               ",\"errors\":" + std::to_string(world.log.ErrorCount()) +
               ",\"warnings\":" + std::to_string(world.log.WarningCount()) +
               ",\"ids\":" + (world.source ? IdsJson(*world.source) : std::string("null")) + "}";
    });
}

EMSCRIPTEN_KEEPALIVE const char* vartomel_studio_build(const char* start, const char* dir) {
    static std::string kept;
    return Answer(kept, [&] {
        const StudioWorld world = CheckStudioSource(kFolder, start);
        if (world.compiled) WriteBuiltWorld(*world.source, *world.compiled, dir);
        return std::string("{\"built\":") + (world.compiled ? "true" : "false") +
               ",\"diagnostics\":" + DiagnosticsJson(world.log) + "}";
    });
}

EMSCRIPTEN_KEEPALIVE const char* vartomel_studio_map() {
    static std::string kept;
    return Answer(kept, [] {
        const StudioWorld world = CheckStudioSource(kFolder);
        return world.source && !world.log.HasErrors() ? WorldMapDot(*world.source) : std::string();
    });
}

EMSCRIPTEN_KEEPALIVE const char* vartomel_studio_schema() {
    static std::string kept;
    return Answer(kept, [] { return WorldJsonSchemaText(); });
}

EMSCRIPTEN_KEEPALIVE const char* vartomel_studio_trace(const char* start, const char* commands) {
    static std::string kept;
    return Answer(kept, [&] {
        const StudioWorld world = CheckStudioSource(kFolder, start);
        if (!world.compiled) return ErrorJson("the world does not build");
        const std::vector<std::string> lines = Lines(commands);
        return HeroTraceJson(TraceHero(*world.compiled, lines));
    });
}

EMSCRIPTEN_KEEPALIVE const char* vartomel_studio_solve(double maxStates, double seconds) {
    static std::string kept;
    return Answer(kept, [&] {
        const StudioWorld world = CheckStudioSource(kFolder);
        if (!world.compiled) return ErrorJson("the world does not build");
        const CompiledWorld& compiled = *world.compiled;
        SolveOptions options;
        if (maxStates >= 1) options.maxStates = static_cast<std::size_t>(maxStates);
        if (seconds > 0) options.seconds = seconds;
        const SolveResult result = Solve(
            compiled.files,
            {compiled.locationIds, compiled.itemIds, compiled.creatureIds, compiled.templates},
            options);
        std::ostringstream out;
        WriteSolveJson(result, out);
        return out.str();
    });
}
}

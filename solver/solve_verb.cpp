#include "solver/solve_verb.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>

#include "authoring/source_reader.hpp"
#include "authoring/world_compiler.hpp"
#include "authoring/world_decompiler.hpp"
#include "authoring/world_folder.hpp"
#include "solver/solve_report.hpp"
#include "solver/solver.hpp"

namespace vartomel {

namespace {

constexpr int kSolvedClean = 0;
constexpr int kSolvedWithFindings = 1;
constexpr int kNotSolved = 2;

struct LoadedWorld {
    WorldFiles files;
    WorldNames names;
};

WorldNames NamesOf(const CompiledWorld& compiled) {
    return {compiled.locationIds, compiled.itemIds, compiled.creatureIds, compiled.templates};
}

// A source folder (or its world.yaml) is compiled; a built world is read, and
// named by the ids its decompiled source would give it.
std::optional<LoadedWorld> LoadWorld(std::string folder, std::ostream& err) {
    MessageLog log;
    std::error_code error;
    if (std::filesystem::is_regular_file(folder, error) && folder.ends_with(".yaml")) {
        const std::filesystem::path parent = std::filesystem::path(folder).parent_path();
        folder = parent.empty() ? std::string(".") : parent.string();
    }
    if (IsSourceFolder(folder)) {
        try {
            const SourceWorld source = ReadWorldSource(folder, log);
            CompiledWorld compiled = CompileWorld(source, log);
            if (!log.HasErrors()) return LoadedWorld{std::move(compiled.files), NamesOf(compiled)};
        } catch (const SourceStop&) {
        }
        err << log.Report();
        return std::nullopt;
    }
    WorldFolder world = ReadWorldFolder(folder, log);
    if (!world.readable || log.HasErrors()) {
        err << log.Report();
        return std::nullopt;
    }
    LoadedWorld loaded{std::move(world.files), {}};
    MessageLog ignored;
    try {
        const CompiledWorld named =
            CompileWorld(DecompileWorld(loaded.files, world.help, world.logo), ignored);
        if (!ignored.HasErrors()) loaded.names = NamesOf(named);
    } catch (const SourceStop&) {
        // Numbers then name everything.
    }
    return loaded;
}

template <typename Number>
bool ParseNumber(const std::string& text, Number& number) {
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), number);
    return problem == std::errc() && end == text.data() + text.size();
}

}  // namespace

int RunSolveVerb(std::span<const std::string> arguments, std::ostream& out, std::ostream& err) {
    std::string world, keysPath;
    SolveOptions options;
    bool json = false;
    if (std::ranges::find(arguments, "--help") != arguments.end()) {
        out << kSolveHelp;
        return kSolvedClean;
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--max-states" && hasValue &&
            ParseNumber(arguments[i + 1], options.maxStates) && options.maxStates > 0) {
            ++i;
        } else if (argument == "--seconds" && hasValue &&
                   ParseNumber(arguments[i + 1], options.seconds) && options.seconds > 0) {
            ++i;
        } else if (int jobs = 0; argument == "--jobs" && hasValue &&
                                 ParseNumber(arguments[i + 1], jobs) && jobs > 0) {
            ++i;
        } else if (argument == "--keys" && hasValue && keysPath.empty() &&
                   !arguments[i + 1].empty()) {
            keysPath = arguments[++i];
        } else if (argument == "--stop-at-win") {
            options.stopAtWin = true;
        } else if (argument == "--json") {
            json = true;
        } else if (!argument.empty() && argument[0] != '-' && world.empty()) {
            world = argument;
        } else {
            err << kSolveUsage;
            return kNotSolved;
        }
    }
    if (world.empty()) {
        err << kSolveUsage;
        return kNotSolved;
    }
    const std::optional<LoadedWorld> loaded = LoadWorld(world, err);
    if (!loaded) return kNotSolved;

    const SolveResult result = Solve(loaded->files, loaded->names, options);
    if (json) {
        WriteSolveJson(result, out);
    } else {
        WriteSolveText(result, world, out);
    }
    if (!keysPath.empty() && result.winnable) {
        std::ofstream keys(keysPath, std::ios::binary | std::ios::trunc);
        keys << WinningKeyScript(result, world);
        if (!keys.flush()) {
            err << "vartomel-world: cannot write the key script " << keysPath << "\n";
            return kNotSolved;
        }
    }
    if (!result.winnable) return kNotSolved;
    const bool clean = result.complete && result.deadEnds.empty() && result.unreachable.Empty();
    return clean ? kSolvedClean : kSolvedWithFindings;
}

}  // namespace vartomel

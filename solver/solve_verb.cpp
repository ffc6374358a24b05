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
#include "authoring/world_tool.hpp"
#include "solver/solve_report.hpp"
#include "solver/solver.hpp"

namespace vartomel {

namespace {

constexpr int kSolvedClean = 0;
constexpr int kSolvedWithFindings = 1;
constexpr int kNotSolved = 2;
constexpr std::size_t kMostJobs = 256;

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
    // Messages reach err only when loading fails; warnings about a world that loads are not shown
    // here.
    MessageLog log;
    std::error_code error;
    // "maps/a/world.yaml" becomes "maps/a", and a bare "world.yaml" has an empty parent and
    // becomes ".". With the error code passed, a missing path does not throw: it counts as no
    // regular file and goes on unchanged.
    if (std::filesystem::is_regular_file(folder, error) && folder.ends_with(".yaml")) {
        const std::filesystem::path parent = std::filesystem::path(folder).parent_path();
        folder = parent.empty() ? std::string(".") : parent.string();
    }
    if (IsSourceFolder(folder)) {
        try {
            const SourceWorld source = ReadWorldSource(folder, log);
            CompiledWorld compiled = CompileWorld(source, log);
            // The files are moved out first, which is fine because NamesOf reads only the ids and
            // templates.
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
    // The names start empty and are filled only if the round trip below works. The search plays
    // the files as read, never the recompiled ones.
    LoadedWorld loaded{std::move(world.files), {}};
    // Kept apart from log, because a built world that cannot be recompiled is still playable and
    // its errors must not stop the run.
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
        } else if (argument == "--jobs" && hasValue &&
                   ParseNumber(arguments[i + 1], options.jobs) && options.jobs > 0 &&
                   options.jobs <= kMostJobs) {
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

bool ChecksWithSolve(std::span<const std::string> arguments) {
    return std::ranges::find(arguments, "--solve") != arguments.end();
}

int RunCheckWithSolve(std::span<const std::string> arguments, std::ostream& out,
                      std::ostream& err) {
    std::vector<std::string> check = {"check"};
    bool strict = false;
    std::string world;
    for (const std::string& argument : arguments) {
        if (argument == "--solve") continue;
        if (argument == "--strict")
            strict = true;
        else if (!argument.empty() && argument[0] != '-')
            world = argument;
        check.push_back(argument);
    }
    const int checked = RunWorldTool(check, out, err);
    if (checked != kToolDone && checked != kToolWarnings) return checked;

    const std::optional<LoadedWorld> loaded = LoadWorld(world, err);
    if (!loaded) return kToolErrors;
    SolveOptions options;
    options.maxStates = 20'000;
    options.seconds = 10;
    const SolveResult result = Solve(loaded->files, loaded->names, options);
    std::vector<std::string> warnings;
    if (!result.winnable)
        warnings.push_back(result.complete ? "the ending cannot be reached"
                                           : "no way to the ending found within the budget");
    for (const DeadEnd& dead : result.deadEnds) {
        std::string line = "dead end: after \"" + dead.command + "\" in " + dead.location +
                           " the game can no longer be won (";
        for (std::size_t i = 0; i < dead.commands.size(); ++i)
            line += (i ? ", " : "") + dead.commands[i];
        warnings.push_back(line + ")");
    }
    const UnreachableContent& missing = result.unreachable;
    // What a cut search did not reach may lie beyond the budget: only a
    // complete search tells.
    const auto never = [&](const char* kind, const std::vector<std::string>& names) {
        if (!result.complete) return;
        for (const std::string& name : names)
            warnings.push_back(
                std::string(kind == std::string("text") ? "never shown: " : "never reached: ") +
                kind + " " + name);
    };
    never("location", missing.locations);
    never("item", missing.items);
    never("creature", missing.creatures);
    never("text", missing.texts);
    never("trigger", missing.triggers);
    never("reveal", missing.reveals);
    never("danger", missing.dangers);
    for (const FatalCommand& failure : result.failures)
        warnings.push_back("\"" + failure.command + "\" in " + failure.location +
                           " ends the game with " + failure.error);
    for (const std::string& warning : warnings)
        out << world << ": warning: solve: " << warning << "\n";
    out << "solve: " << result.states << " positions"
        << (result.complete ? ", search complete" : ", search cut by the budget") << ", "
        << warnings.size() << (warnings.size() == 1 ? " warning\n" : " warnings\n");
    if (strict && !warnings.empty()) return kToolWarnings;
    return checked;
}

}  // namespace vartomel

#include "tool/solve_verb.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "compile/world_compiler.hpp"
#include "compile/world_decompiler.hpp"
#include "compile/world_folder.hpp"
#include "platform/runtime_error.hpp"
#include "player/key_script.hpp"
#include "solver/checked_solve.hpp"
#include "solver/solve_report.hpp"
#include "solver/solver.hpp"
#include "source/input_file.hpp"
#include "source/source_reader.hpp"
#include "source/stop_signals.hpp"
#include "tool/source_verbs.hpp"
#include "tool/verb_arguments.hpp"
#include "tool/verb_support.hpp"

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

// The folder a world is given by: world.yaml names its source folder.
std::string FolderOf(std::string folder) {
    std::error_code error;
    if (std::filesystem::is_regular_file(folder, error) && folder.ends_with(".yaml")) {
        const std::filesystem::path parent = std::filesystem::path(folder).parent_path();
        folder = parent.empty() ? std::string(".") : parent.string();
    }
    return folder;
}

// A source folder (or its world.yaml) is compiled; a built world is read, and
// named by the ids its decompiled source would give it.
std::optional<LoadedWorld> LoadWorld(std::string folder, std::ostream& err) {
    MessageLog log;
    folder = FolderOf(folder);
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

constexpr OptionRule kSolveOptions[] = {{"--max-states", "N", false}, {"--seconds", "S", false},
                                        {"--jobs", "J", false},       {"--json", "", false},
                                        {"--keys", "FILE", false},    {"--stop-at-win", "", false},
                                        {"--verify", "N", false}};
constexpr ArgumentRules kSolveRules{"solve", "SOURCE|DIR", kSolveOptions};
constexpr OptionRule kCheckOptions[] = {
    {"--strict", "", false}, {"--solve", "", false}, {"--deviation", "D", false}};
constexpr ArgumentRules kCheckRules{"check", "SOURCE|DIR", kCheckOptions};

// The option's value as a number from least to most; else a usage error.
template <typename Number>
std::string FormatNumber(Number number) {
    std::ostringstream text;
    text << number;
    return text.str();
}

template <typename Number>
Number NumberOf(const VerbArguments& arguments, std::string_view option, Number least,
                Number most) {
    const std::string text = arguments.Value(option);
    Number number{};
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (problem != std::errc() || end != text.data() + text.size() || number < least ||
        number > most)
        throw UsageError(std::string(option) + " needs a number from " + FormatNumber(least) +
                         " to " + FormatNumber(most) + ", not '" + text + "'");
    return number;
}

int ReportSolve(const VerbArguments& arguments, const SolveResult& result, const std::string& world,
                const VerifyReport* verified, std::ostream& out, std::ostream& err);

int RunSolve(std::span<const std::string> given, std::ostream& out, std::ostream& err) {
    const VerbArguments arguments = ParseVerbArguments(given, kSolveRules);
    SolveOptions options;
    if (arguments.Has("--max-states"))
        options.maxStates = NumberOf<std::size_t>(arguments, "--max-states", 1, 1'000'000'000);
    if (arguments.Has("--seconds"))
        options.seconds = NumberOf<double>(arguments, "--seconds", 0.001, 1e9);
    if (arguments.Has("--jobs")) options.jobs = NumberOf<std::size_t>(arguments, "--jobs", 1, 256);
    options.stopAtWin = arguments.Has("--stop-at-win");
    const std::string& world = arguments.operand;
    const std::optional<LoadedWorld> loaded = LoadWorld(world, err);
    if (!loaded) return kNotSolved;

    // Ctrl-C, SIGTERM or SIGHUP stop the search as its budget would; the
    // games' scratch folders go with them, what was found is told, and the
    // process then ends by the signal.
    const StopSignals signals;
    options.stop = signals.Flag();
    VerifyOptions verify;
    if (arguments.Has("--verify"))
        verify.positions = NumberOf<std::size_t>(arguments, "--verify", 1, 1'000'000);
    VerifyReport verified;
    const bool verifying = arguments.Has("--verify");
    const SolveResult result = SolveChecked(loaded->files, loaded->names, options,
                                            verifying ? &verify : nullptr, &verified);
    const int code =
        ReportSolve(arguments, result, world, verifying ? &verified : nullptr, out, err);
    if (signals.Caught() != 0) {
        out.flush();
        err.flush();
        signals.Resend();
    }
    return code;
}

int ReportSolve(const VerbArguments& arguments, const SolveResult& result, const std::string& world,
                const VerifyReport* verified, std::ostream& out, std::ostream& err) {
    if (arguments.Has("--json")) {
        WriteSolveJson(result, out);
    } else {
        WriteSolveText(result, world, out);
        if (verified != nullptr) out << VerifySummary(*verified) << "\n";
    }
    // Findings that do not replay cannot be trusted: no key script is
    // written from them.
    if (!result.faults.empty()) return kNotSolved;
    const std::string keysPath = arguments.Value("--keys");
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

int RunSolvingCheck(std::span<const std::string> given, std::ostream& out, std::ostream& err) {
    const VerbArguments arguments = ParseVerbArguments(given, kCheckRules);
    const std::size_t deviation = DeviationOption(arguments);
    if (arguments.Has("--deviation") && !arguments.Has("--solve"))
        throw UsageError("--deviation needs --solve");
    // The check's own arguments: all but --solve and --deviation D (an
    // operand after "--" may be named so).
    const auto operands = std::find(given.begin(), given.end(), kEndOfOptions);
    std::vector<std::string> check;
    for (auto argument = given.begin(); argument != given.end(); ++argument) {
        if (argument < operands && *argument == "--deviation") {
            ++argument;
            continue;
        }
        if (argument >= operands || *argument != "--solve") check.push_back(*argument);
    }
    const int checked = kCheckVerb.run(check, out, err);
    if (!arguments.Has("--solve")) return checked;
    const bool strict = arguments.Has("--strict");
    const std::string& world = arguments.operand;
    if (checked != kToolDone && checked != kToolWarnings) return checked;

    const StopSignals signals;
    const std::optional<BriefFindings> found = SolveBriefly(world, deviation, signals.Flag(), err);
    if (signals.Caught() != 0) {
        out.flush();
        signals.Resend();
    }
    if (!found) return kToolErrors;
    const SolveResult& result = found->solved;
    std::vector<std::string> warnings;
    if (!result.winnable)
        warnings.push_back(result.complete ? "the ending cannot be reached"
                                           : "no way to the ending found within the budget");
    for (const DeadEnd& dead : found->DeadEnds()) warnings.push_back(DeadEndLine(dead));
    for (const std::string& fault : result.faults) warnings.push_back("solver fault: " + fault);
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
    out << "solve: " << found->Extent() << ", " << warnings.size()
        << (warnings.size() == 1 ? " warning\n" : " warnings\n");
    if (strict && !warnings.empty()) return kToolWarnings;
    return checked;
}

}  // namespace

std::string DeadEndLine(const DeadEnd& dead) {
    std::string line = "dead end: after \"" + dead.command + "\" in " + dead.location +
                       " the game can no longer be won (";
    for (std::size_t i = 0; i < dead.commands.size(); ++i)
        line += (i ? ", " : "") + dead.commands[i];
    return line + ")";
}

std::string SecondsText(double seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}

std::string BudgetText(std::size_t states, double seconds) {
    return std::to_string(states) + " positions and " + SecondsText(seconds) + " seconds";
}

std::size_t DeviationOption(const VerbArguments& arguments) {
    if (!arguments.Has("--deviation")) return kDefaultDeviation;
    return NumberOf<std::size_t>(arguments, "--deviation", 0, kMostDeviation);
}

std::vector<DeadEnd> BriefFindings::DeadEnds() const {
    std::vector<DeadEnd> all = solved.deadEnds;
    if (deviations)
        for (const DeadEnd& dead : deviations->deadEnds)
            if (std::ranges::none_of(all, [&](const DeadEnd& known) {
                    return known.location == dead.location && known.command == dead.command;
                }))
                all.push_back(dead);
    return all;
}

std::string BriefFindings::Extent() const {
    std::string extent = std::to_string(solved.states) +
                         (solved.states == 1 ? " position, " : " positions, ") +
                         (solved.complete ? "search complete" : "search cut by the budget");
    if (deviations) extent += "; " + DeviationSummary(*deviations);
    return extent;
}

namespace {

// The commands of a walkthrough from the world's start, for the deviation
// search; a walkthrough that types keys or begins elsewhere cannot be
// followed, which `problem` tells.
CommandList WalkthroughCommands(const std::string& script, std::string& problem) {
    CommandList commands;
    try {
        if (ParseScriptStart(script).Given()) {
            problem = "the walkthrough does not begin at the world's start";
            return {};
        }
        for (const ScriptLine& line : ParseKeyScript(script)) {
            if (line.namesKeys) {
                problem =
                    "the walkthrough types keys on its line " + std::to_string(line.lineNumber);
                return {};
            }
            commands.push_back(line.text);
        }
    } catch (const KeyScriptError& error) {
        problem = std::string("the walkthrough cannot be read: ") + error.what();
    }
    return commands;
}

}  // namespace

std::optional<BriefFindings> SolveBriefly(const std::string& world, std::size_t deviation,
                                          const volatile std::sig_atomic_t* stop,
                                          std::ostream& err) {
    const std::optional<LoadedWorld> loaded = LoadWorld(world, err);
    if (!loaded) return std::nullopt;
    SolveOptions options;
    options.maxStates = kBriefStates;
    options.seconds = kBriefSeconds;
    options.stop = stop;
    BriefFindings found{SolveChecked(loaded->files, loaded->names, options), std::nullopt};
    const std::string folder = FolderOf(world);
    if (found.solved.complete || found.solved.interrupted || deviation == 0 ||
        !IsSourceFolder(folder))
        return found;
    DeviationResult& deviations = found.deviations.emplace();
    deviations.depth = deviation;
    std::string script;
    try {
        script = ReadInputFile(WithSeparator(folder) + kWalkthroughFile, kMostKeyScriptBytes);
    } catch (const RuntimeError& error) {
        deviations.problem = std::string("no walkthrough to follow: ") + error.what();
        return found;
    }
    const CommandList walkthrough = WalkthroughCommands(script, deviations.problem);
    if (!deviations.problem.empty()) return found;
    DeviationOptions along;
    along.depth = deviation;
    along.seconds = kBriefSeconds;
    along.stop = stop;
    deviations = SearchDeviations(loaded->files, loaded->names, walkthrough, along);
    return found;
}

namespace {

const std::string& SolveHelp() {
    const SolveOptions defaults;
    static const std::string help =
        std::string(
            "usage: vartomel-world solve SOURCE|DIR [--max-states N] [--seconds S] [--jobs J] "
            "[--json]\n"
            "                            [--keys FILE] [--stop-at-win] [--verify N]\n"
            "\n"
            "Plays every line of play of the world (a source folder, or a world built in\n"
            "DIR) from a new game with the game itself, breadth first: the four moves,\n"
            "taking, examining, using and dropping everything in sight or carried, and\n"
            "each verb of the location. Reports whether the ending can be reached and the\n"
            "shortest way there, the dead ends (commands after which the game can no\n"
            "longer be won), the deaths, and every location, item, creature, text,\n"
            "trigger, reveal and danger that no line of play reaches or shows. Every\n"
            "line it reports is first replayed on a new game and followed along what the\n"
            "search found; one that does not replay is told as a solver fault.\n"
            "\n"
            "  --max-states N  stop before holding more than N positions (") +
        std::to_string(defaults.maxStates) +
        ")\n"
        "  --seconds S     stop after S seconds (" +
        SecondsText(defaults.seconds) +
        ")\n"
        "  --jobs J        run J games side by side, on J threads (1)\n"
        "  --json          print one JSON object instead of the text\n"
        "  --keys FILE     write the winning commands as a key script for play\n"
        "  --stop-at-win   stop at the first (shortest) way to the ending\n"
        "  --verify N      replay N positions drawn at random, each by two lines of\n"
        "                  play, against what the search found after every command\n"
        "\n"
        "Exit code 0 when the search was complete, the world winnable and without\n"
        "dead ends or unreachable content; 1 when winnable with dead ends, with\n"
        "unreachable content, or not searched completely; 2 when not winnable within\n"
        "the budget, on a solver fault, on a usage error or a world that does not\n"
        "build.\n";
    return help;
}

}  // namespace

extern const ToolVerb kSolveVerb = {
    "solve",
    "SOURCE|DIR [--max-states N] [--seconds S] [--jobs J] [--json] [--keys FILE] [--stop-at-win] "
    "[--verify N]",
    "find the way out, dead ends and unseen content",
    SolveHelp(),
    RunSolve,
};

// The check's own help, and what --solve adds to it.
const std::string& SolvingCheckHelp() {
    // The check's usage line names the options --solve brings as well.
    static const std::string help =
        "usage: vartomel-world check SOURCE|DIR [--strict] [--solve [--deviation D]]\n" +
        std::string(kCheckVerb.help).substr(std::string_view(kCheckVerb.help).find('\n') + 1) +
        "\n"
        "  --solve  then run the solver (vartomel-world solve) within " +
        std::to_string(kBriefStates) +
        " positions\n"
        "           and " +
        SecondsText(kBriefSeconds) +
        " seconds, and tell its findings as warnings: no way to the\n"
        "           ending, dead ends, runtime errors and, when the search was\n"
        "           complete, what no line of play reaches or shows; a search\n"
        "           the budget cut is followed by the walkthrough deviation\n"
        "           search of SOURCE/walkthrough.txt\n"
        "  --deviation D  the deviations from the walkthrough tried: every line of\n"
        "           up to D commands (" +
        std::to_string(kDefaultDeviation) + "; 0: none)\n";
    return help;
}

extern const ToolVerb kSolvingCheckVerb = {
    kCheckVerb.name,    "SOURCE|DIR [--strict] [--solve [--deviation D]]",
    kCheckVerb.summary, SolvingCheckHelp(),
    RunSolvingCheck,
};

}  // namespace vartomel

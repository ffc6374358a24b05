#include "solver/solve_report.hpp"

#include <algorithm>
#include <cstdio>

#include "source/json_string.hpp"

namespace vartomel {

namespace {

std::string JsonList(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + JsonString(items[i]);
    return out + "]";
}

// For the text report only: quotes within the command are not escaped, so JSON goes through
// JsonString instead.
std::string Quoted(const std::string& command) {
    return "\"" + command + "\"";
}

std::string Joined(const CommandList& commands) {
    std::string out;
    for (std::size_t i = 0; i < commands.size(); ++i) out += (i ? ", " : "") + commands[i];
    return out;
}

// Writes nothing for an empty list, heading included, so callers need not check first.
void WriteList(std::ostream& out, const char* kind, const std::vector<std::string>& names) {
    if (names.empty()) return;
    out << "  " << kind << " (" << names.size() << "):\n";
    for (const std::string& name : names) out << "    " << name << "\n";
}

// Serves deaths and runtime errors alike, because error and text are written only when they are
// set.
void WriteFatal(std::ostream& out, const std::vector<FatalCommand>& list, const char* heading) {
    if (list.empty()) return;
    out << heading << " (" << list.size() << "):\n";
    for (const FatalCommand& fatal : list) {
        out << "  " << Quoted(fatal.command) << " in " << fatal.location;
        if (!fatal.error.empty()) out << ": " << fatal.error;
        if (!fatal.text.empty()) out << ": " << fatal.text;
        out << "\n    after: " << Joined(fatal.commands) << "\n";
    }
}

// The keys "error" and "text" are left out when empty, so a reader must treat them as optional. An
// empty list gives [].
std::string FatalJson(const std::vector<FatalCommand>& list) {
    std::string out = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const FatalCommand& fatal = list[i];
        out += std::string(i ? "," : "") + "{\"location\":" + JsonString(fatal.location) +
               ",\"command\":" + JsonString(fatal.command) +
               ",\"commands\":" + JsonList(fatal.commands);
        if (!fatal.error.empty()) out += ",\"error\":" + JsonString(fatal.error);
        if (!fatal.text.empty()) out += ",\"text\":" + JsonString(fatal.text);
        out += "}";
    }
    return out + "]";
}

}  // namespace

void WriteSolveText(const SolveResult& result, const std::string& world, std::ostream& out) {
    out << "solve: " << world << "\n";
    if (result.winnable) {
        out << "winnable in " << result.winning.size()
            << (result.winning.size() == 1 ? " command:\n" : " commands:\n");
        for (const std::string& command : result.winning) out << "  " << command << "\n";
    } else {
        out << "not winnable" << (result.complete ? "" : " within the budget") << "\n";
    }
    if (!result.deadEnds.empty()) {
        out << "dead ends (" << result.deadEnds.size()
            << "): commands after which the game can no longer be won\n";
        for (const DeadEnd& dead : result.deadEnds)
            out << "  " << Quoted(dead.command) << " in " << dead.location << " (" << dead.states
                << (dead.states == 1 ? " position" : " positions")
                << "), shortest: " << Joined(dead.commands) << "\n";
    }
    WriteFatal(out, result.deaths, "deaths");
    WriteFatal(out, result.failures, "runtime errors");
    if (!result.faults.empty()) {
        out << "solver faults (" << result.faults.size()
            << "): findings that do not replay on a new game as the search found them\n";
        for (const std::string& fault : result.faults) out << "  " << fault << "\n";
    }
    const UnreachableContent& missing = result.unreachable;
    if (!missing.Empty()) {
        out << "never reached or shown:\n";
        WriteList(out, "locations", missing.locations);
        WriteList(out, "items", missing.items);
        WriteList(out, "creatures", missing.creatures);
        WriteList(out, "texts", missing.texts);
        WriteList(out, "triggers", missing.triggers);
        WriteList(out, "reveals", missing.reveals);
        WriteList(out, "dangers", missing.dangers);
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", result.seconds);
    char memory[32];
    std::snprintf(memory, sizeof memory, "%.1f",
                  static_cast<double>(result.memoryBytes) / (1024.0 * 1024.0));
    out << "positions: " << result.states << ", "
        << (result.complete       ? "search complete"
            : result.stoppedAtWin ? "search stopped at the way to the ending"
            : result.interrupted  ? "search stopped by a signal"
                                  : "search cut by the budget")
        << ", " << result.commandsRun << " commands in " << seconds << " s, peak memory " << memory
        << " MiB\n";
}

void WriteSolveJson(const SolveResult& result, std::ostream& out) {
    const UnreachableContent& missing = result.unreachable;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", result.seconds);
    out << "{\"winnable\":" << (result.winnable ? "true" : "false")
        << ",\"complete\":" << (result.complete ? "true" : "false")
        << ",\"stopped_at_win\":" << (result.stoppedAtWin ? "true" : "false")
        << ",\"states\":" << result.states << ",\"commands_run\":" << result.commandsRun
        << ",\"seconds\":" << seconds << ",\"memory_bytes\":" << result.memoryBytes
        << ",\"item_order_ignored\":" << (result.itemOrderIgnored ? "true" : "false")
        << ",\"winning\":" << JsonList(result.winning) << ",\"dead_ends\":[";
    for (std::size_t i = 0; i < result.deadEnds.size(); ++i) {
        const DeadEnd& dead = result.deadEnds[i];
        out << (i ? "," : "") << "{\"location\":" << JsonString(dead.location)
            << ",\"command\":" << JsonString(dead.command)
            << ",\"commands\":" << JsonList(dead.commands) << ",\"states\":" << dead.states << "}";
    }
    out << "],\"unreachable\":{\"locations\":" << JsonList(missing.locations)
        << ",\"items\":" << JsonList(missing.items)
        << ",\"creatures\":" << JsonList(missing.creatures)
        << ",\"texts\":" << JsonList(missing.texts)
        << ",\"triggers\":" << JsonList(missing.triggers)
        << ",\"reveals\":" << JsonList(missing.reveals)
        << ",\"dangers\":" << JsonList(missing.dangers) << "}"
        << ",\"deaths\":" << FatalJson(result.deaths)
        << ",\"failures\":" << FatalJson(result.failures)
        << ",\"faults\":" << JsonList(result.faults) << "}\n";
}

std::string WinningKeyScript(const SolveResult& result, const std::string& world) {
    // The name stays on its comment line whatever it holds.
    std::string name = world;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }, '?');
    std::string script = "# The shortest way to the ending of " + name + ", found by\n" +
                         "# vartomel-world solve: " + std::to_string(result.winning.size()) +
                         " commands.\n";
    for (const std::string& command : result.winning) script += command + "\n";
    return script;
}

}  // namespace vartomel

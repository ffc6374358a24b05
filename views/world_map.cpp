#include "views/world_map.hpp"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/cp852.hpp"
#include "source/stop_signals.hpp"
#include "source/world_schema.hpp"

namespace vartomel {

namespace {

constexpr std::size_t kFirstWords = 5;
constexpr const char* kWayOut = "out";

// A DOT string: quotes and backslashes escaped, a line break as \n.
std::string Quoted(const std::string& utf8) {
    std::string text = "\"";
    for (const char c : utf8) {
        if (c == '"' || c == '\\') text += '\\';
        if (c == '\n') {
            text += "\\n";
            continue;
        }
        text += c;
    }
    return text + "\"";
}

std::string Utf8(const SourceText& text) {
    return Cp852ToUtf8(text.bytes);
}

// The first few words of a description, on one line.
std::string FirstWords(const SourceText& description) {
    std::string words;
    std::size_t count = 0;
    bool inWord = false;
    for (const char c : Utf8(description)) {
        const bool blank = c == ' ' || c == '\r' || c == '\n' || c == '\t';
        if (blank) {
            if (inWord && ++count == kFirstWords) return words + " …";
            inWord = false;
            continue;
        }
        if (!inWord && !words.empty()) words += ' ';
        inWord = true;
        words += c;
    }
    return words;
}

std::string ItemName(const SourceWorld& world, const SourceRef& item) {
    for (const SourceItem& candidate : world.items)
        if (candidate.id == item.id && !candidate.name.bytes.empty())
            return item.id + " (" + Utf8(candidate.name) + ")";
    return item.id;
}

std::string NodeOf(const SourceWorld& world, const SourceLocation& location, bool isStart) {
    std::string label = location.id;
    if (location.isTemplate) label += " (template)";
    if (const std::string words = FirstWords(location.description); !words.empty())
        label += "\n" + words;
    for (const SourceDanger& danger : location.dangers)
        label += "\ndanger: dies without " + ItemName(world, danger.needs);
    for (const SourceBarrier& barrier : location.barriers)
        label += "\nbarrier: not with " + ItemName(world, barrier.item);
    std::string attributes = "label=" + Quoted(label);
    if (location.isTemplate) attributes += ", style=\"rounded,dashed\", color=gray40";
    if (!location.dangers.empty()) attributes += ", color=red3";
    if (isStart) attributes += ", peripheries=2";
    return "  " + Quoted(location.id) + " [" + attributes + "];\n";
}

struct Exit {
    std::string from, to;
    std::size_t direction;
};

}  // namespace

std::string WorldMapDot(const SourceWorld& world) {
    std::string dot =
        "digraph world {\n"
        "  node [shape=box, style=rounded, fontname=\"sans-serif\"];\n"
        "  edge [fontname=\"sans-serif\", fontsize=10];\n";
    const std::string start =
        world.start ? world.start->id : (world.locations.empty() ? "" : world.locations[0].id);
    bool leadsOut = false;
    std::vector<Exit> exits;
    for (const SourceLocation& location : world.locations) {
        StopIfSignalled();
        dot += NodeOf(world, location, location.id == start);
        for (std::size_t d = 0; d < location.exits.size(); ++d) {
            const SourceExit& exit = location.exits[d];
            if (exit.kind == SourceExit::Kind::kOut) {
                exits.push_back({location.id, kWayOut, d});
                leadsOut = true;
            } else if (exit.kind == SourceExit::Kind::kLocation) {
                exits.push_back({location.id, exit.target.id, d});
            }
        }
    }
    if (leadsOut) dot += "  " + Quoted(kWayOut) + " [label=\"the way out\", shape=doublecircle];\n";

    // A template stands for the locations its triggers rewrite: its exits
    // are theirs once it applies.
    std::map<std::string, std::set<std::string>> selves, forms;
    std::set<std::string> templates;
    for (const SourceLocation& location : world.locations) {
        StopIfSignalled();
        selves[location.id].insert(location.id);
        forms[location.id].insert(location.id);
        if (location.isTemplate) templates.insert(location.id);
        for (const auto* triggers :
             {&location.takeTriggers, &location.examineTriggers, &location.useTriggers})
            for (const SourceTrigger& trigger : *triggers) {
                selves[trigger.templateLocation.id].insert(trigger.target.id);
                forms[trigger.target.id].insert(trigger.templateLocation.id);
            }
    }
    // The exits of each location, in order, so that looking for a way back
    // costs a few exits and not all of them.
    std::map<std::string, std::vector<std::size_t>> exitsFrom;
    for (std::size_t k = 0; k < exits.size(); ++k) exitsFrom[exits[k].from].push_back(k);
    const auto from = [&](const std::string& id) -> const std::vector<std::size_t>& {
        static const std::vector<std::size_t> none;
        const auto it = exitsFrom.find(id);
        return it == exitsFrom.end() ? none : it->second;
    };
    // Whether some form of exit.to leads back to exit.from or to what it stands for.
    const auto wayBack = [&](const Exit& exit) {
        const std::set<std::string>& back = selves[exit.from];
        for (const std::string& form : forms[exit.to])
            for (const std::size_t other : from(form))
                if (back.count(exits[other].to) != 0) return true;
        return false;
    };

    // A pair of exits between two locations is one edge with both
    // directions; an exit with no way back is one way.
    std::set<std::size_t> drawn;
    for (std::size_t k = 0; k < exits.size(); ++k) {
        StopIfSignalled();
        if (drawn.count(k) != 0) continue;
        const Exit& exit = exits[k];
        std::string label(kDirectionWords[exit.direction]);
        std::string style;
        std::size_t back = exits.size();
        if (exit.from != exit.to)
            for (const std::size_t j : from(exit.to))
                if (j > k && drawn.count(j) == 0 && exits[j].to == exit.from) {
                    back = j;
                    break;
                }
        if (back < exits.size()) {
            drawn.insert(back);
            label += " / " + std::string(kDirectionWords[exits[back].direction]);
            style = ", dir=both";
        } else if (exit.to != kWayOut && !wayBack(exit)) {
            label += " (one way)";
            style = ", style=dashed";
        }
        if (templates.count(exit.from) != 0) style += ", color=gray40, fontcolor=gray40";
        dot += "  " + Quoted(exit.from) + " -> " + Quoted(exit.to) + " [label=" + Quoted(label) +
               style + "];\n";
    }

    // What each trigger does: the template rewrites its target.
    for (const SourceLocation& location : world.locations) {
        StopIfSignalled();
        for (const auto& [triggers, action] : {std::pair{&location.takeTriggers, "take"},
                                               std::pair{&location.examineTriggers, "examine"},
                                               std::pair{&location.useTriggers, "use"}}) {
            for (const SourceTrigger& trigger : *triggers) {
                const std::string label = std::string(action) + " " +
                                          ItemName(world, trigger.item) + " in " + location.id;
                dot += "  " + Quoted(trigger.templateLocation.id) + " -> " +
                       Quoted(trigger.target.id) + " [label=" + Quoted(label) +
                       ", style=dotted, color=blue, fontcolor=blue, constraint=false];\n";
            }
        }
    }
    return dot + "}\n";
}

}  // namespace vartomel

#include "solver/player_commands.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "commands/command_table.hpp"
#include "game/command_words.hpp"
#include "screen/toolkit.hpp"

namespace vartomel {

namespace {

// The item verbs in the order of Verbs below: take, examine, use, drop.
constexpr std::array<CommandKind, 4> kItemVerbKinds = {CommandKind::kTake, CommandKind::kExamine,
                                                       CommandKind::kUse, CommandKind::kDrop};

// The word a command of this kind is typed with, lower case as the solver types it.
std::string TypedWord(CommandKind kind) {
    for (const CommandWords& row : kCommandTable)
        if (row.kind == kind) return LowerCaseAscii(row.Word());
    return {};
}

// Whether a location's own verb would be taken by a command of the game
// instead (SAVE, LOAD, NEWGAME, HELP, END, EXIT run whatever the location
// says). ZPĚT is not: a location's own ZPĚT comes first, and what the game
// would take back otherwise the solver's games never note.
bool IsGameCommand(const std::string& upperWord) {
    const std::optional<CommandWords> row = NamedCommand(upperWord);
    return row && !row->IsItemVerb() && row->kind != CommandKind::kMove &&
           row->kind != CommandKind::kLook && row->kind != CommandKind::kTakeBack;
}

bool Typeable(std::string_view name) {
    return !name.empty() && std::none_of(name.begin(), name.end(),
                                         [](char c) { return static_cast<unsigned char>(c) < 32; });
}

void AddOnce(std::vector<std::string>& lines, std::string line) {
    if (std::find(lines.begin(), lines.end(), line) == lines.end())
        lines.push_back(std::move(line));
}

// Which verbs a name is typed with: take, examine, use, drop.
using Verbs = std::array<bool, 4>;
constexpr Verbs kEveryVerb = {true, true, true, true};

void AddName(std::vector<std::pair<std::string, Verbs>>& names, std::string_view name,
             Verbs verbs) {
    if (!Typeable(name)) return;
    const std::string typed = LowerCaseAscii(name);
    const auto it = std::find_if(names.begin(), names.end(),
                                 [&](const auto& entry) { return entry.first == typed; });
    if (it == names.end()) {
        names.emplace_back(typed, verbs);
        return;
    }
    for (std::size_t v = 0; v < verbs.size(); ++v) it->second[v] = it->second[v] || verbs[v];
}

// A number outside 1..kItemCount gives an empty name, which AddName drops through Typeable.
std::string_view TypedItemName(const ItemTable& table, std::int16_t item) {
    if (item < 1 || item > kItemCount) return {};
    return table.names[item - 1].View();
}

bool Fixed(const ItemTable& table, std::int16_t item) {
    return item >= 1 && item <= kItemCount && table.takeable[item - 1] == 0;
}

}  // namespace

std::vector<std::string> CommandsAt(const Game& game, bool namesAreUnique) {
    const World& world = game.world;
    const LocationRecord& here = world.CurrentLocation;
    std::vector<std::string> lines;
    for (int d = 1; d <= kDirections; ++d)
        if (here.exits[static_cast<std::size_t>(d - 1)].Get() != 0)
            lines.push_back(LowerCaseAscii(DirectionLetter(d)));

    std::vector<std::pair<std::string, Verbs>> names;
    for (const Int16LE& item : here.items) {
        if (item.Get() == 0) break;
        AddName(
            names, TypedItemName(world.items, item.Get()),
            namesAreUnique ? Verbs{true, true, Fixed(world.items, item.Get()), false} : kEveryVerb);
    }
    for (const Int16LE& item : world.hero.carried) {
        if (item.Get() == 0) break;
        AddName(names, TypedItemName(world.items, item.Get()),
                namesAreUnique ? Verbs{false, true, true, true} : kEveryVerb);
    }
    for (const NameString& creature : here.creatureNames) {
        if (creature.Empty()) break;
        AddName(names, creature.View(),
                namesAreUnique ? Verbs{false, true, false, false} : kEveryVerb);
    }
    for (const auto& [name, verbs] : names)
        for (std::size_t v = 0; v < kItemVerbKinds.size(); ++v)
            if (verbs[v]) AddOnce(lines, TypedWord(kItemVerbKinds[v]) + " " + name);

    for (const NameString& verb : here.localVerbs) {
        if (verb.Empty()) break;
        const std::string_view name = verb.View();
        if (!Typeable(name) || name[0] == ' ' || name[0] == '<' || name[0] == '#') continue;
        const std::string word = UpperCaseAscii(FirstWord(name));
        if (word.size() <= 2 || IsGameCommand(word)) continue;
        AddOnce(lines, LowerCaseAscii(name));
    }
    return lines;
}

}  // namespace vartomel

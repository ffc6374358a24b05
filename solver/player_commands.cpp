#include "solver/player_commands.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "game/command_words.hpp"
#include "screen/toolkit.hpp"

namespace vartomel {

namespace {

constexpr std::array<std::string_view, 4> kMoves = {"s", "j", "v", "z"};
constexpr std::array<std::string_view, 4> kItemVerbs = {"seb", "pro", "pou", "pol"};
constexpr std::array<std::string_view, 6> kGameCommands = {"SAVE", "LOAD", "NEWGAME",
                                                           "HELP", "END",  "EXIT"};

bool Typeable(std::string_view name) {
    return !name.empty() &&
           std::ranges::none_of(name, [](char c) { return static_cast<unsigned char>(c) < 32; });
}

void AddOnce(std::vector<std::string>& lines, std::string line) {
    if (std::ranges::find(lines, line) == lines.end()) lines.push_back(std::move(line));
}

void AddItemName(std::vector<std::string>& names, const ItemTable& table, std::int16_t item) {
    if (item < 1 || item > kItemCount) return;
    const std::string_view name = table.names[item - 1].View();
    if (Typeable(name)) AddOnce(names, LowerCaseAscii(name));
}

}  // namespace

std::vector<std::string> CommandsAt(const Game& game) {
    const World& world = game.world;
    const LocationRecord& here = world.CurrentLocation;
    std::vector<std::string> lines(kMoves.begin(), kMoves.end());

    std::vector<std::string> names;
    for (const Int16LE& item : here.items) {
        if (item.Get() == 0) break;
        AddItemName(names, world.items, item.Get());
    }
    for (const Int16LE& item : world.hero.carried) {
        if (item.Get() == 0) break;
        AddItemName(names, world.items, item.Get());
    }
    for (const NameString& creature : here.creatureNames) {
        if (creature.Empty()) break;
        if (Typeable(creature.View())) AddOnce(names, LowerCaseAscii(creature.View()));
    }
    for (const std::string& name : names)
        for (const std::string_view verb : kItemVerbs)
            AddOnce(lines, std::string(verb) + " " + name);

    for (const NameString& verb : here.localVerbs) {
        if (verb.Empty()) break;
        const std::string_view name = verb.View();
        if (!Typeable(name) || name[0] == ' ' || name[0] == '<' || name[0] == '#') continue;
        const std::string word = UpperCaseAscii(FirstWord(name));
        if (word.size() <= 2 || std::ranges::find(kGameCommands, word) != kGameCommands.end())
            continue;
        AddOnce(lines, LowerCaseAscii(name));
    }
    return lines;
}

}  // namespace vartomel

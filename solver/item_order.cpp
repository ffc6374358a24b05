#include "solver/item_order.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "commands/loose_names.hpp"
#include "commands/object_names.hpp"
#include "game/command_words.hpp"
#include "screen/toolkit.hpp"

namespace vartomel {

namespace {

bool Fits(std::string_view name, std::string_view word) {
    if (NameMatches(name, word, MatchPass::kExact) || NameMatches(name, word, MatchPass::kPrefix))
        return true;
    return std::any_of(std::begin(kLoosePasses), std::end(kLoosePasses),
                       [&](LoosePass pass) { return LooselyMatches(name, word, pass); });
}

}  // namespace

bool ItemOrderMatters(const ItemTable& items, std::span<const CreatureRecord> creatures) {
    std::vector<std::string_view> names;
    for (const NameString& name : items.names)
        if (!name.Empty()) names.push_back(name.View());
    // The word the dispatcher takes from a typed name: its first, upper-cased.
    std::vector<std::string> words;
    for (const std::string_view name : names) words.push_back(UpperCaseAscii(FirstWord(name)));
    for (const CreatureRecord& creature : creatures)
        if (creature.nameLength != 0) words.push_back(UpperCaseAscii(FirstWord(creature.Name())));
    for (const std::string& word : words) {
        if (word.empty()) continue;
        const auto fitting = std::count_if(names.begin(), names.end(),
                                           [&](std::string_view name) { return Fits(name, word); });
        if (fitting > 1) return true;
    }
    return false;
}

bool SortItems(std::span<Int16LE> list) {
    const auto end = std::find_if(std::begin(list), std::end(list),
                                  [](Int16LE item) { return item.Get() == 0; });
    const auto before = [](Int16LE a, Int16LE b) { return a.Get() < b.Get(); };
    if (std::is_sorted(list.begin(), end, before)) return false;
    std::sort(list.begin(), end, before);
    return true;
}

}  // namespace vartomel

#include "solver/item_order.hpp"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "commands/loose_names.hpp"
#include "commands/object_names.hpp"
#include "game/command_words.hpp"
#include "screen/toolkit.hpp"

namespace vartomel {

namespace {

// The first pass of the name search that the name fits the word in (1 the
// exact one, 2 the prefix one, then the loose ones); 0 for none.
int FirstPass(std::string_view name, std::string_view word) {
    if (NameMatches(name, word, MatchPass::kExact)) return 1;
    if (NameMatches(name, word, MatchPass::kPrefix)) return 2;
    int pass = 3;
    for (const LoosePass loose : kLoosePasses) {
        if (LooselyMatches(name, word, loose)) return pass;
        ++pass;
    }
    return 0;
}

// Two items a word fits decide by their order only when they fit it in the
// same pass (the search takes the first fit of its first pass that finds
// one) and, with samePassOnly false, whenever both fit.
bool OrderMatters(const ItemTable& items, std::span<const CreatureRecord> creatures,
                  const std::function<bool(int, int)>& canMeet, bool samePassOnly) {
    std::vector<std::string_view> names;
    std::vector<int> numbers;
    for (std::size_t i = 0; i < std::size(items.names); ++i)
        if (!items.names[i].Empty()) {
            names.push_back(items.names[i].View());
            numbers.push_back(static_cast<int>(i + 1));
        }
    // The word the dispatcher takes from a typed name: its first, upper-cased.
    std::vector<std::string> words;
    for (const std::string_view name : names) words.push_back(UpperCaseAscii(FirstWord(name)));
    for (const CreatureRecord& creature : creatures)
        if (creature.nameLength != 0) words.push_back(UpperCaseAscii(FirstWord(creature.Name())));
    for (const std::string& word : words) {
        if (word.empty()) continue;
        std::vector<std::pair<int, int>> fitting;  // item, pass
        for (std::size_t n = 0; n < names.size(); ++n)
            if (const int pass = FirstPass(names[n], word); pass != 0)
                fitting.emplace_back(numbers[n], pass);
        for (std::size_t a = 0; a < fitting.size(); ++a)
            for (std::size_t b = a + 1; b < fitting.size(); ++b)
                if ((!samePassOnly || fitting[a].second == fitting[b].second) &&
                    canMeet(fitting[a].first, fitting[b].first))
                    return true;
    }
    return false;
}

}  // namespace

bool ItemOrderMatters(const ItemTable& items, std::span<const CreatureRecord> creatures) {
    return OrderMatters(
        items, creatures, [](int, int) { return true; }, false);
}

bool ItemOrderMatters(const WorldFiles& world) {
    std::vector<bool> alone(kItemCount + 1, false);
    for (int item = 1; item <= kItemCount; ++item)
        alone[static_cast<std::size_t>(item)] =
            world.items.takeable[static_cast<std::size_t>(item - 1)] == 0;
    const auto notAlone = [&](std::int16_t item) {
        if (item >= 1 && item <= kItemCount) alone[static_cast<std::size_t>(item)] = false;
    };
    for (const Int16LE& item : world.hero.carried) notAlone(item.Get());
    for (const LocationRecord& record : world.locations) {
        for (const ExamineReveal& e : record.examineReveals) notAlone(e.revealedItem.Get());
        for (const UseReveal& e : record.useReveals) notAlone(e.revealedItem.Get());
    }
    const auto meet = [&](int a, int b) {
        if (!alone[static_cast<std::size_t>(a)] || !alone[static_cast<std::size_t>(b)]) return true;
        return std::any_of(std::begin(world.locations), std::end(world.locations),
                           [&](const LocationRecord& record) {
                               const auto lists = [&](int item) {
                                   return std::any_of(
                                       std::begin(record.items), std::end(record.items),
                                       [&](Int16LE listed) { return listed.Get() == item; });
                               };
                               return lists(a) && lists(b);
                           });
    };
    return OrderMatters(world.items, world.creatures, meet, true);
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

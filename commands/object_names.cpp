#include "commands/object_names.hpp"

#include <functional>

#include "screen/toolkit.hpp"

namespace vartomel {

namespace {

// Searches one list of item numbers, exact pass first, then prefix pass.
// Returns the item found, or 0.
template <std::size_t N>
std::int16_t SearchList(const Int16LE (&list)[N], const ItemTable& items, std::string_view text,
                        const std::function<bool(std::int16_t)>& candidate) {
    for (const MatchPass pass : {MatchPass::kExact, MatchPass::kPrefix}) {
        for (std::size_t k = 0; k < N && list[k].Get() != 0; ++k) {
            const std::int16_t item = list[k].Get();
            if (candidate(item) && NameMatches(ItemName(items, item).View(), text, pass))
                return item;
        }
    }
    return 0;
}

}  // namespace

bool NameMatches(std::string_view candidateName, std::string_view text, MatchPass pass) {
    const std::string name = UpperCaseAscii(candidateName);
    if (pass == MatchPass::kExact) return name == text;
    return text.size() >= 3 && name.size() >= text.size() &&
           name.compare(0, text.size(), text) == 0;
}

void ResolveObject(Game& game) {
    World& world = game.world;
    const std::string_view text = game.ObjectName;
    const auto any = [](std::int16_t) { return true; };
    const auto fixed = [&world](std::int16_t item) { return IsFixed(world.items, item); };
    const auto& here = world.CurrentLocation.items;
    const auto& carried = world.hero.carried;

    std::int16_t found = 0;
    if (game.TakeFlag) {
        found = SearchList(here, world.items, text, any);
    } else if (game.ExamineFlag) {
        found = SearchList(here, world.items, text, any);
        if (found == 0) found = SearchList(carried, world.items, text, any);
    } else if (game.UseFlag) {
        found = SearchList(carried, world.items, text, any);
        if (found == 0) found = SearchList(here, world.items, text, fixed);
    } else if (game.DropFlag) {
        found = SearchList(carried, world.items, text, any);
    }
    game.ResolvedItem = found;
}

}  // namespace vartomel

/*
 * Turns the typed object name into an item number. The flag of the running command picks which
 * lists are searched, the location's, the hero's or both, and FindName goes through each list pass
 * by pass. Its position leads back to the item number, which ends up in ResolvedItem.
 */
#include "commands/object_names.hpp"

#include "commands/loose_names.hpp"
#include "screen/toolkit.hpp"

namespace vartomel {

namespace {

// Searches one list of item numbers, up to its first empty entry. Returns
// the item found, or 0.
template <std::size_t N>
ItemNumber SearchList(const Int16LE (&list)[N], const ItemTable& items, std::string_view text,
                      bool fixedOnly, Matching matching) {
    std::size_t count = 0;
    while (count < N && list[count].Get() != 0) ++count;
    const auto found = FindName(
        count,
        [&](std::size_t k) -> std::optional<std::string_view> {
            const ItemNumber item = list[k].Get();
            // A skipped item still counts as a position, so the index found can be used on the
            // list directly.
            if (fixedOnly && !IsFixed(items, item)) return std::nullopt;
            return ItemName(items, item).View();
        },
        text, matching);
    return found ? list[*found].Get() : 0;
}

}  // namespace

bool NameMatches(std::string_view candidateName, std::string_view text, MatchPass pass) {
    const std::string name = UpperCaseAscii(candidateName);
    // Only the name is upper-cased here, so a text with lower-case ASCII letters fits nothing.
    if (pass == MatchPass::kExact) return name == text;
    return text.size() >= 3 && name.size() >= text.size() &&
           name.compare(0, text.size(), text) == 0;
}

std::optional<std::size_t> FindName(std::size_t count, const CandidateName& nameOf,
                                    std::string_view text, Matching matching) {
    // The passes form the outer loop. For KLIC among Klicnik and Klic, the exact pass returns
    // position 1 before the prefix pass could return 0.
    const auto search = [&](const auto& passes, const auto& fits) -> std::optional<std::size_t> {
        for (const auto pass : passes) {
            for (std::size_t k = 0; k < count; ++k) {
                const auto name = nameOf(k);
                if (name && fits(*name, text, pass)) return k;
            }
        }
        return std::nullopt;
    };
    if (matching == Matching::kExact)
        return search(std::initializer_list<MatchPass>{MatchPass::kExact, MatchPass::kPrefix},
                      NameMatches);
    return search(kLoosePasses, LooselyMatches);
}

void ResolveObject(Game& game) {
    World& world = game.world;
    const std::string_view text = game.command.ObjectName;
    const auto& here = world.CurrentLocation.items;
    const auto& carried = world.hero.carried;

    // The flags are tested in this order and the first one set decides; with none set the result
    // is 0. Within one matching the first list goes through all its passes before the second is
    // opened, so a prefix fit there beats an exact fit in the second.
    const auto search = [&](Matching matching) -> ItemNumber {
        ItemNumber found = 0;
        if (game.command.TakeFlag) {
            found = SearchList(here, world.items, text, false, matching);
        } else if (game.command.ExamineFlag) {
            found = SearchList(here, world.items, text, false, matching);
            if (found == 0) found = SearchList(carried, world.items, text, false, matching);
        } else if (game.command.UseFlag) {
            // A takeable item has to be taken before it can be used.
            found = SearchList(carried, world.items, text, false, matching);
            if (found == 0) found = SearchList(here, world.items, text, true, matching);
        } else if (game.command.DropFlag) {
            found = SearchList(carried, world.items, text, false, matching);
        }
        return found;
    };
    game.command.ResolvedItem = search(Matching::kExact);
    if (game.command.ResolvedItem == 0) game.command.ResolvedItem = search(Matching::kLoose);
}

}  // namespace vartomel

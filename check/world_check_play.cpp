// The checker's warnings about what a player meets: an item in two places, a
// creature no text mentions, a name the player's small letters cannot type,
// an item needed where the hero cannot bring it.

#include <algorithm>
#include <queue>

#include "check/world_checker.hpp"
#include "platform/cp852_letters.hpp"
#include "source/world_schema.hpp"

namespace vartomel::check_detail {

namespace {

// The small letter of a capital that code page 852 holds; any other
// character as it is.
char32_t SmallLetter(char32_t c) {
    const auto byte = UnicodeToCp852(c);
    if (!byte) return c;
    return Cp852ToUnicode(static_cast<std::uint8_t>(Cp852LowerCase(static_cast<char>(*byte))));
}

// The text in small letters, as Unicode.
std::u32string Small(std::string_view cp852) {
    std::u32string small;
    for (const char c : cp852) small += SmallLetter(Cp852ToUnicode(static_cast<std::uint8_t>(c)));
    return small;
}

bool IsLetter(char32_t c) {
    return SmallLetter(c) != c || (c >= U'a' && c <= U'z') || (c >= 0xDF && c <= 0x17F);
}

// The first capital letter outside ASCII, which the exact comparison never
// reaches from the player's small letters (typed input is upper-cased in
// ASCII only); 0 when none.
char32_t CapitalBeyondAscii(std::string_view cp852) {
    for (const char c : cp852) {
        const char32_t code = Cp852ToUnicode(static_cast<std::uint8_t>(c));
        if (code >= 0x80 && SmallLetter(code) != code) return code;
    }
    return 0;
}

std::string Utf8(char32_t code) {
    std::string out;
    AppendUtf8(out, code);
    return out;
}

// Whether the text mentions the name: a word of the name, its ending left
// off as Czech changes it ("sova", "sovu"), stands in the text.
bool Mentions(std::string_view text, std::string_view name) {
    const std::u32string haystack = Small(text), words = Small(name);
    std::size_t start = 0;
    while (start < words.size()) {
        std::size_t end = start;
        while (end < words.size() && IsLetter(words[end])) ++end;
        const std::size_t length = end - start;
        if (length > 0) {
            const std::size_t stem = length <= 3 ? length : length == 4 ? 3 : length - 2;
            if (haystack.find(words.substr(start, stem)) != std::u32string::npos) return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

// An item lies in one place at the start: lying in two (or lying and carried)
// the player can come to hold it twice. Templates are left out: what they
// list replaces their targets' lists.
void Checker::CheckItemsInTwoPlaces() {
    std::map<int, std::string> firstPlace;
    for (std::size_t k = 0; k < ListLength(w_.hero.carried); ++k)
        firstPlace.emplace(w_.hero.carried[k].Get(), "the hero carries it");
    for (std::size_t r = 0; r < w_.locations.size(); ++r) {
        const int n = static_cast<int>(r) + 1;
        if (IsTemplate(n) || !IsPlace(n)) continue;
        const LocationRecord& l = w_.locations[r];
        if (ListLength(l.items) > CapacityOf(kLocationSchema, "items")) continue;
        for (std::size_t k = 0; k < ListLength(l.items); ++k) {
            const int item = l.items[k].Get();
            if (!IsItem(item)) continue;
            const auto [first, isFirst] = firstPlace.emplace(item, "it lies in " + LocationName(n));
            if (isFirst) continue;
            Warning(DataFile::kBaseLocations, r, Entry("items", k),
                    ItemName(item) + " lies here, but " + first->second +
                        " already: the player can come to hold two; list it in one place only");
        }
    }
}

// A creature is only met by examining its name; a location whose text never
// names it leaves the player no way to know it is there.
void Checker::CheckCreaturesMentioned() {
    for (std::size_t r = 0; r < w_.locations.size(); ++r) {
        const LocationRecord& l = w_.locations[r];
        if (!IsPlace(static_cast<int>(r) + 1)) continue;
        // A description without its end is an error already.
        if (!HasEnd(l.description, kDescriptionSize)) continue;
        const std::string_view description(reinterpret_cast<const char*>(l.description));
        // The creatures lie here, or where a template is copied to.
        const std::set<int> homes = HomesOf(static_cast<int>(r) + 1);
        for (std::size_t k = 0; k < ListLength(l.creatureNames); ++k) {
            const std::string_view name = l.creatureNames[k].View();
            bool lies = false;  // else the name is an error already
            for (const CreatureRecord& creature : w_.creatures)
                lies =
                    lies || (creature.Name() == name && homes.count(creature.location.Get()) > 0);
            if (!lies || Mentions(description, name)) continue;
            Warning(DataFile::kBaseLocations, r, Entry("creatureNames", k),
                    "the creature \"" + Cp852Shown(name) +
                        "\" is here, but the description never names it: the player cannot "
                        "know it is there; mention it in the description");
        }
    }
}

// The player's command is upper-cased in ASCII only: "zpívej" becomes
// "ZPíVEJ", which never equals a verb written "ZPÍVEJ". The loose retry of
// names finds it still, but only after every exact match of every place has
// failed, so another name can take the player's word first.
void Checker::CheckCapitalLetters() {
    const auto advise = [](std::string_view name, char32_t capital) {
        // What the player's small letters become.
        std::string typed;
        for (const char32_t c : Small(name))
            AppendUtf8(typed, c >= U'a' && c <= U'z' ? c - 0x20 : c);
        return " holds the capital " + Utf8(capital) +
               ", which a player typing small letters never matches exactly (a typed word is "
               "upper-cased in a-z only, so it becomes " +
               typed + ", and only the loose retry finds it, after every exact match); write " +
               Utf8(SmallLetter(capital)) + " instead";
    };
    for (std::size_t r = 0; r < w_.locations.size(); ++r) {
        const LocationRecord& l = w_.locations[r];
        for (std::size_t k = 0; k < ListLength(l.localVerbs); ++k)
            if (const char32_t capital = CapitalBeyondAscii(l.localVerbs[k].View()))
                Warning(DataFile::kBaseLocations, r, Entry("verbs", k),
                        "verb \"" + Cp852Shown(l.localVerbs[k].View()) + "\"" +
                            advise(l.localVerbs[k].View(), capital));
    }
    for (std::size_t i = 0; i < kItemCount; ++i)
        if (const char32_t capital = CapitalBeyondAscii(w_.items.names[i].View()))
            Warning(DataFile::kBaseItems, i, "name",
                    "the name \"" + Cp852Shown(w_.items.names[i].View()) + "\"" +
                        advise(w_.items.names[i].View(), capital));
    for (std::size_t r = 0; r < w_.creatures.size(); ++r) {
        const std::string_view name = w_.creatures[r].Name().substr(
            0, std::min<std::size_t>(w_.creatures[r].Name().size(), NameString::kCapacity));
        if (const char32_t capital = CapitalBeyondAscii(name))
            Warning(DataFile::kBaseCreatures, r, "",
                    "the name \"" + Cp852Shown(name) + "\"" + advise(name, capital));
    }
}

// An item a danger, a use trigger or a barrier of location n names, which the
// hero cannot bring there: it lies only where the start leads nowhere near,
// or only in places from which no exit leads to n. The exits of a template
// count for every location it is copied to, so that a way a trigger opens is
// never missed: what is reported holds whatever the player does.
void Checker::CheckNeededItems() {
    const int locations = Locations();
    if (!IsLocation(w_.hero.location.Get())) return;
    // The exits of each location, with those of the templates copied onto it.
    std::vector<std::vector<int>> ways(static_cast<std::size_t>(locations) + 1);
    for (int n = 1; n <= locations; ++n)
        for (const Int16LE& exit : w_.locations[static_cast<std::size_t>(n) - 1].exits)
            if (IsLocation(exit.Get())) ways[static_cast<std::size_t>(n)].push_back(exit.Get());
    // A template's own exits only, taken before any are added: a template
    // may be copied onto itself or onto another template.
    const std::vector<std::vector<int>> own = ways;
    for (const auto& [templ, targets] : targetsOf_) {
        if (!IsLocation(templ)) continue;
        for (const int target : targets)
            if (IsLocation(target))
                for (const int way : own[static_cast<std::size_t>(templ)])
                    ways[static_cast<std::size_t>(target)].push_back(way);
    }
    const auto reachFrom = [&](int from) {
        std::vector<bool> reached(static_cast<std::size_t>(locations) + 1, false);
        std::queue<int> queue;
        reached[static_cast<std::size_t>(from)] = true;
        queue.push(from);
        while (!queue.empty()) {
            const int n = queue.front();
            queue.pop();
            for (const int way : ways[static_cast<std::size_t>(n)])
                if (!reached[static_cast<std::size_t>(way)]) {
                    reached[static_cast<std::size_t>(way)] = true;
                    queue.push(way);
                }
        }
        return reached;
    };
    const std::vector<bool> fromStart = reachFrom(w_.hero.location.Get());

    // Where each item lies or appears at the start: the places of the world
    // that list it or reveal it (a template's count where it is copied to).
    std::map<int, std::set<int>> placesOf;
    std::set<int> carried;
    for (std::size_t k = 0; k < ListLength(w_.hero.carried); ++k)
        carried.insert(w_.hero.carried[k].Get());
    for (int n = 1; n <= locations; ++n) {
        const LocationRecord& l = w_.locations[static_cast<std::size_t>(n) - 1];
        const std::set<int> here = HomesOf(n);
        const auto lies = [&](int item) {
            for (const int place : here)
                if (IsLocation(place)) placesOf[item].insert(place);
        };
        for (std::size_t k = 0;
             k < std::min(ListLength(l.items), CapacityOf(kLocationSchema, "items")); ++k)
            lies(l.items[k].Get());
        for (std::size_t k = 0; k < ListLength(l.examineReveals); ++k)
            lies(l.examineReveals[k].revealedItem.Get());
        for (std::size_t k = 0; k < ListLength(l.useReveals); ++k)
            lies(l.useReveals[k].revealedItem.Get());
    }
    std::map<int, std::vector<bool>> reachOf;
    const auto canReach = [&](int from, int to) {
        auto it = reachOf.find(from);
        if (it == reachOf.end()) it = reachOf.emplace(from, reachFrom(from)).first;
        return it->second[static_cast<std::size_t>(to)];
    };

    // How the item must come: brought in from elsewhere (a danger), brought
    // or found here (a use trigger), or at all (a barrier, which only matters
    // when the hero can hold the item).
    enum class Need { kBroughtIn, kHere, kAtAll };
    const auto need = [&](std::size_t r, const std::string& field, int item,
                          const std::string& what, Need how) {
        const int n = static_cast<int>(r) + 1;
        if (!IsItem(item) || carried.count(item) > 0 || !fromStart[static_cast<std::size_t>(n)])
            return;
        const auto it = placesOf.find(item);
        if (it == placesOf.end()) return;  // never in play: told already
        std::vector<int> reachable;
        for (const int place : it->second)
            if (fromStart[static_cast<std::size_t>(place)]) reachable.push_back(place);
        if (reachable.empty()) {
            Warning(DataFile::kBaseLocations, r, field,
                    what + " " + ItemName(item) + ", which lies only where the hero cannot get (" +
                        LocationName(*it->second.begin()) +
                        "): no exit of a place the hero can reach leads there");
            return;
        }
        if (how == Need::kAtAll) return;
        // A danger is met on the way in: the item must come from elsewhere.
        for (const int place : reachable)
            if ((place == n && how == Need::kHere) || (place != n && canReach(place, n))) return;
        Warning(DataFile::kBaseLocations, r, field,
                what + " " + ItemName(item) + ", which lies only in " +
                    LocationName(reachable.front()) +
                    (reachable.size() > 1 ? " and places like it" : "") +
                    ", from where no exit leads back here: the hero cannot bring it");
    };
    for (std::size_t r = 0; r < w_.locations.size(); ++r) {
        const int n = static_cast<int>(r) + 1;
        if (IsTemplate(n) || !IsPlace(n)) continue;
        const LocationRecord& l = w_.locations[r];
        for (std::size_t k = 0;
             k < std::min(ListLength(l.dangers), CapacityOf(kLocationSchema, "dangers")); ++k)
            need(r, Entry("dangers", k), l.dangers[k].requiredItem.Get(),
                 "danger " + std::to_string(k + 1) + " needs", Need::kBroughtIn);
        for (std::size_t k = 0; k < ListLength(l.useTriggers); ++k)
            need(r, Entry("use_triggers", k), l.useTriggers[k].item.Get(),
                 "use trigger " + std::to_string(k + 1) + " needs", Need::kHere);
        for (std::size_t k = 0; k < ListLength(l.barriers); ++k)
            need(r, Entry("barriers", k), l.barriers[k].item.Get(),
                 "barrier " + std::to_string(k + 1) + " refuses", Need::kAtAll);
    }
}

}  // namespace vartomel::check_detail

// The checker's warnings about the texts a player meets: a text no play can
// show, a command that shows an empty message, a death at the first try,
// a template's creatures that do not come with it, a creature its place
// does not list.
//
// The rules are those of the commands: a special use text shows where the
// item is usable and used; staged use texts where it is used and not
// usable; staged examine texts when examining kills (a stage counter of 1
// or more), when a location's first examine trigger names the item, or
// when an examine reveal of it reveals (once an entry); the examine text
// when none of these took the examination; a stage counter of s shows the
// records s down to 1 of its group. Where the hero can be is taken
// generously (every place, the templates' tables in every location they
// are copied to), so a text called unshown is unshown in every play;
// tests/solver/text_check_test.cpp holds each warning to the real
// commands by solving its world.

#include <algorithm>
#include <functional>

#include "check/world_checker.hpp"
#include "source/world_schema.hpp"

namespace vartomel::check_detail {

namespace {

bool IsEmptyText(const TextBlock& text) {
    return text[0] == 0;
}

// The records of a staged group a stage counter shows: from the counter's
// value down to the first.
std::size_t RecordsShown(std::uint8_t stage) {
    return std::max<std::size_t>(stage, 1);
}

std::string Plural(std::size_t n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// Whether examining item n with location m's examine triggers fires one.
bool Checker::FiresExamineTrigger(int m, int n) const {
    const LocationRecord& l = w_.locations[static_cast<std::size_t>(m) - 1];
    for (std::size_t k = 0; k < ListLength(l.examineTriggers); ++k)
        if (l.examineTriggers[k].item.Get() == n) return true;
    return false;
}

// The places (no templates) where what location n holds acts: n itself, or
// for a template each place its triggers copy it to, and on through
// templates copied onto templates.
std::set<int> Checker::PlacesActing(int n) const {
    std::set<int> places, seen;
    std::vector<int> queue{n};
    while (!queue.empty()) {
        const int m = queue.back();
        queue.pop_back();
        if (!seen.insert(m).second) continue;
        if (!IsTemplate(m)) {
            if (IsPlace(m)) places.insert(m);
            continue;
        }
        if (const auto it = targetsOf_.find(m); it != targetsOf_.end())
            queue.insert(queue.end(), it->second.begin(), it->second.end());
    }
    return places;
}

namespace {

// Where each item can be met, by the places where it acts.
struct ItemPlaces {
    std::set<int> lies, usable, verbs, dangers, examineTriggers, firstExamineTrigger;
    // Examine reveals of the item that can reveal (a countdown of 1 or more):
    // the location written (a template's entry may come again with each copy).
    std::vector<int> reveals;
    bool carriedAtStart = false;
};

}  // namespace

void Checker::CheckTextsShown() {
    const ItemTable& t = w_.items;
    std::vector<ItemPlaces> of(kItemCount + 1);
    std::set<int> places;
    const auto item = [&](int n) -> ItemPlaces* {
        return IsItem(n) ? &of[static_cast<std::size_t>(n)] : nullptr;
    };
    for (std::size_t k = 0; k < ListLength(w_.hero.carried); ++k)
        if (ItemPlaces* p = item(w_.hero.carried[k].Get())) p->carriedAtStart = true;
    // What each place lists of its own, before any template adds to it, and
    // the locations whose tables it can hold in play: its own, or a
    // template's copied onto it.
    std::map<int, std::set<int>> ownUsable;
    std::map<int, std::vector<int>> tablesAt;
    for (int n = 1; n <= Locations(); ++n) {
        if (!IsPlace(n)) continue;
        const LocationRecord& l = w_.locations[static_cast<std::size_t>(n) - 1];
        const std::set<int> acting = PlacesActing(n);
        if (!IsTemplate(n)) places.insert(n);
        for (const int place : acting) tablesAt[place].push_back(n);
        const auto add = [&](int number, std::set<int> ItemPlaces::*where) {
            if (ItemPlaces* p = item(number)) (p->*where).insert(acting.begin(), acting.end());
        };
        for (std::size_t k = 0;
             k < std::min(ListLength(l.items), CapacityOf(kLocationSchema, "items")); ++k)
            add(l.items[k].Get(), &ItemPlaces::lies);
        for (std::size_t k = 0;
             k < std::min(ListLength(l.usableItems), CapacityOf(kLocationSchema, "usable")); ++k) {
            add(l.usableItems[k].Get(), &ItemPlaces::usable);
            if (!IsTemplate(n)) ownUsable[n].insert(l.usableItems[k].Get());
        }
        for (std::size_t k = 0; k < ListLength(l.examineReveals); ++k) {
            const ExamineReveal& r = l.examineReveals[k];
            add(r.revealedItem.Get(), &ItemPlaces::lies);
            if (ItemPlaces* p = item(r.item.Get()); p && r.countdown.Get() >= 1 && !acting.empty())
                p->reveals.push_back(n);
        }
        for (std::size_t k = 0; k < ListLength(l.useReveals); ++k)
            add(l.useReveals[k].revealedItem.Get(), &ItemPlaces::lies);
        for (std::size_t k = 0; k < ListLength(l.examineTriggers); ++k) {
            add(l.examineTriggers[k].item.Get(), &ItemPlaces::examineTriggers);
            if (k == 0) add(l.examineTriggers[k].item.Get(), &ItemPlaces::firstExamineTrigger);
        }
        for (std::size_t k = 0; k < ListLength(l.localVerbs); ++k)
            add(l.localVerbItems[k].Get(), &ItemPlaces::verbs);
        for (std::size_t k = 0;
             k < std::min(ListLength(l.dangers), CapacityOf(kLocationSchema, "dangers")); ++k)
            add(l.dangers[k].requiredItem.Get(), &ItemPlaces::dangers);
    }

    const auto written = [](const std::vector<TextBlock>& file, std::size_t record) {
        return record < file.size() && !IsEmptyText(file[record]);
    };
    const auto first = [&](const std::set<int>& set) { return LocationName(*set.begin()); };

    for (int n = 1; n <= kItemCount; ++n) {
        const auto i = static_cast<std::size_t>(n) - 1;
        if (!IsWorldItemNumber(n)) continue;
        const ItemPlaces& p = of[static_cast<std::size_t>(n)];
        const bool takeable = t.takeable[i] != 0;
        const bool carried = p.carriedAtStart || (takeable && !p.lies.empty());
        // Never in play: told already.
        if (!carried && p.lies.empty() && p.verbs.empty()) continue;
        const DataFile file = DataFile::kBaseItems;
        const bool sudden = world_.suddenItems.count(n) > 0;
        const auto pick = [&](const std::set<int>& among, const std::function<bool(int)>& fits) {
            for (const int place : among)
                if (fits(place)) return place;
            return 0;
        };
        const auto examinedAt = [&](int place) { return carried || p.lies.count(place) > 0; };
        const auto usedAt = [&](int place) {
            return carried || (!takeable && p.lies.count(place) > 0) || p.verbs.count(place) > 0 ||
                   p.dangers.count(place) > 0;
        };
        const DeathTexts* death = i < w_.itemDeathTexts.size() ? &w_.itemDeathTexts[i] : nullptr;
        const auto deathWritten = [&](const TextBlock DeathTexts::*kind) {
            return death != nullptr && !IsEmptyText(death->*kind);
        };

        // Using: where it is usable, where it is not.
        const int usableUse = pick(p.usable, usedAt);
        const int unusableUse = pick(
            places, [&](int place) { return ownUsable[place].count(n) == 0 && usedAt(place); });
        const bool special = written(w_.specialUseTexts, i);
        if (special && usableUse == 0)
            Warning(file, i, "special_use",
                    "the special_use text is never shown: it shows when the item is used where it "
                    "is usable, and " +
                        (p.usable.empty()
                             ? std::string("no location lists it as usable (add it to usable)")
                             : "it is usable only in " + first(p.usable) +
                                   ", where the player cannot use it (it does not lie there as a "
                                   "fixed object, no verb there uses it and the hero never "
                                   "carries it)"));
        if (!special && usableUse != 0)
            Warning(file, i, "special_use",
                    "using it in " + LocationName(usableUse) +
                        ", where it is usable, shows an empty message: it has no special_use text");

        const std::uint8_t useStage = t.useStage[i];
        const std::size_t useGroup = static_cast<std::size_t>(kStagedUseGroup);
        bool stagedUse = false, emptyUseStage = false;
        for (std::size_t o = 0; o < RecordsShown(useStage) && o < useGroup; ++o) {
            const bool has = written(w_.stagedUseTexts, useGroup * i + o);
            stagedUse = stagedUse || has;
            emptyUseStage = emptyUseStage || !has;
        }
        const bool useKills = t.useKills[i] == 1;
        if (stagedUse && unusableUse == 0)
            Warning(file, i, "staged_use",
                    "the staged_use texts are never shown: they show when the item is used where "
                    "it is not usable, and it is used only where it is usable (" +
                        (p.usable.empty() ? std::string("nowhere") : first(p.usable)) + ")");
        // A death that never comes for want of staged texts is told below.
        if (!stagedUse && unusableUse != 0 && (usableUse != 0 || special || useKills) &&
            !(useKills && useStage == 0))
            Warning(file, i, "staged_use",
                    "using it where it is not usable (in " + LocationName(unusableUse) +
                        ") shows an empty message: it has no staged_use text");
        if (useKills && useStage == 0)
            Warning(file, i, "staged_use",
                    "kills: [use] never kills: the hero dies at the last staged_use text, and the "
                    "item has none");
        const bool useDeath = useKills && useStage >= 1 && unusableUse != 0;

        // Examining: the staged texts, then the examine text.
        const std::uint8_t examineStage = t.examineStage[i];
        const std::size_t examineGroup = static_cast<std::size_t>(kStagedExamineGroup);
        const bool examineKills = t.examineKills[i] == 1;
        const bool examinable = carried || !p.lies.empty();
        const int firstTrigger = pick(p.firstExamineTrigger, examinedAt);
        std::vector<int> reveals;
        bool revealsAgain = false;  // a template's entry comes again with each copy
        for (const int place : p.reveals) {
            bool met = false;
            for (const int acting : PlacesActing(place)) met = met || examinedAt(acting);
            if (!met) continue;
            reveals.push_back(place);
            revealsAgain = revealsAgain || IsTemplate(place);
        }
        const bool examineDeath = examineKills && examineStage >= 1 && examinable;
        const bool unbounded = examineDeath || firstTrigger != 0 || revealsAgain;
        const std::size_t shows = unbounded ? examineGroup : reveals.size();
        std::size_t stagedExamine = 0;
        bool emptyExamineStage = false;
        for (std::size_t o = 0; o < RecordsShown(examineStage) && o < examineGroup; ++o) {
            if (written(w_.stagedExamineTexts, examineGroup * i + o))
                ++stagedExamine;
            else
                emptyExamineStage = true;
        }
        if (stagedExamine > 0 && shows == 0)
            Warning(file, i, "staged_examine",
                    "the staged_examine texts are never shown: they show when examining kills "
                    "(kills: [examine]), when a location's first examine trigger names the item, "
                    "or when an examine reveal of it reveals, and none of these is so");
        else if (stagedExamine > shows && shows > 0)
            Warning(file, i, "staged_examine",
                    (stagedExamine == shows + 1
                         ? "staged_examine text " + std::to_string(shows + 1) + " is"
                         : "staged_examine texts " + std::to_string(shows + 1) + " to " +
                               std::to_string(stagedExamine) + " are") +
                        " never shown: only " +
                        Plural(shows, "examine reveal shows", "examine reveals show") +
                        " the item's staged texts, one text each");
        if (emptyExamineStage && shows > 0) {
            const std::string by =
                firstTrigger != 0  ? "the first examine trigger in " + LocationName(firstTrigger)
                : !reveals.empty() ? "the examine reveal in " + LocationName(reveals.front())
                                   : std::string("examining it, which kills,");
            Warning(file, i, "staged_examine",
                    by + " shows an empty message: it shows the item's staged_examine text, and "
                         "the item has none");
        }
        if (examineKills && examineStage == 0)
            Warning(file, i, "staged_examine",
                    "kills: [examine] never kills: the hero dies at the last staged_examine text, "
                    "and the item has none");
        // The examine text shows when nothing else took the examination.
        const int plainExamine =
            examineKills && examineStage >= 1 ? 0 : pick(places, [&](int place) {
                if (!examinedAt(place)) return false;
                for (const int m : tablesAt[place])
                    if (!FiresExamineTrigger(m, n)) return true;
                return false;
            });
        const bool examineText = written(w_.examineTexts, i);
        const bool examineMeant = stagedExamine > 0 || !p.reveals.empty() ||
                                  !p.examineTriggers.empty() || examineKills ||
                                  t.consumedOnExamine[i] != 0;
        if (!examineText && plainExamine != 0 && examineMeant)
            Warning(file, i, "examine",
                    "examining it shows an empty message: it has no examine text" +
                        std::string(p.reveals.empty()
                                        ? ""
                                        : " (an examine reveal shows the staged text only at the "
                                          "last examination of its countdown; before it, and "
                                          "once it is gone, the examine text)"));
        if (examineText && plainExamine == 0 && examinable)
            Warning(file, i, "examine",
                    std::string("the examine text is never shown: ") +
                        (examineKills && examineStage >= 1
                             ? "examining the item shows its staged texts until it kills"
                             : "every examination of it fires an examine trigger, which shows "
                               "the staged text instead"));
        for (auto [group, stage, records, what] :
             {std::tuple{examineGroup, examineStage, &w_.stagedExamineTexts, "examine"},
              std::tuple{useGroup, useStage, &w_.stagedUseTexts, "use"}})
            for (std::size_t o = RecordsShown(stage); o < group; ++o)
                if (written(*records, group * i + o))
                    Warning(file, i, std::string("staged_") + what,
                            std::string("staged ") + what + " record " + std::to_string(o + 1) +
                                " is never shown: the stage counter, " + std::to_string(stage) +
                                ", never reaches it");

        // Deaths: a text for a death that never comes, a death with nothing
        // to read, a death at the first try.
        const bool takeKills = t.takeKills[i] == 1;
        const bool takeDeath = takeKills && (!p.lies.empty() || p.carriedAtStart);
        for (auto [kills, can, kind, word, try_] :
             {std::tuple{takeKills, takeDeath, &DeathTexts::take, "take", "taking it"},
              std::tuple{useKills, useDeath, &DeathTexts::use, "use",
                         "using it where it is not usable"},
              std::tuple{examineKills, examineDeath, &DeathTexts::examine, "examine",
                         "examining it"}}) {
            const std::string field = std::string("death.") + word;
            if (!kills && deathWritten(kind))
                Warning(file, i, field,
                        std::string("the ") + word +
                            " death text is never shown: kills does not "
                            "list " +
                            word);
            if (!can) continue;
            if (!deathWritten(kind))
                Warning(file, i, field,
                        std::string(try_) + " kills the hero with an empty message: it has no " +
                            word + " death text");
            const bool firstTry = kind == &DeathTexts::take ||
                                  (kind == &DeathTexts::use ? useStage : examineStage) == 1;
            if (firstTry && !sudden && Source())
                Warning(file, i, field,
                        std::string(try_) +
                            " kills at the first try, with no warning before the "
                            "death" +
                            (kind == &DeathTexts::take ? ""
                                                       : std::string(" (staged ") + word +
                                                             " texts before the last would warn)") +
                            "; mark the item sudden: true if it is meant");
        }
    }

    // A danger kills at the first entry without its item: each item a
    // location's dangers need is told once, at its first entry there.
    for (int n = 1; n <= Locations(); ++n) {
        if (!IsPlace(n) || PlacesActing(n).empty()) continue;
        const auto r = static_cast<std::size_t>(n) - 1;
        const LocationRecord& l = w_.locations[r];
        std::set<int> told;
        for (std::size_t k = 0;
             k < std::min(ListLength(l.dangers), CapacityOf(kLocationSchema, "dangers")); ++k) {
            const DangerEntry& danger = l.dangers[k];
            const int text = danger.deathText.Get();
            if (text >= 1 && static_cast<std::size_t>(text) <= w_.dangerTexts.size() &&
                IsEmptyText(w_.dangerTexts[static_cast<std::size_t>(text) - 1]))
                Warning(DataFile::kBaseLocations, r, Entry("dangers", k),
                        "danger " + std::to_string(k + 1) +
                            " kills the hero with an empty message: it has no death text");
            // Only a source can mark a death as meant.
            const bool marked = !Source() || world_.suddenDangers.count({n, k}) > 0;
            if (!told.insert(danger.requiredItem.Get()).second || marked) continue;
            Warning(DataFile::kBaseLocations, r, Entry("dangers", k),
                    "danger " + std::to_string(k + 1) + ": entering without " +
                        ItemName(danger.requiredItem.Get()) +
                        " kills at the first try, with no warning before the death; mark the "
                        "danger sudden: true if it is meant");
        }
        for (std::size_t k = 0; k < ListLength(l.barriers); ++k) {
            const int text = l.barriers[k].refusalText.Get();
            if (text >= 1 && static_cast<std::size_t>(text) <= w_.refusalTexts.size() &&
                IsEmptyText(w_.refusalTexts[static_cast<std::size_t>(text) - 1]))
                Warning(DataFile::kBaseLocations, r, Entry("barriers", k),
                        "barrier " + std::to_string(k + 1) +
                            " refuses the way with an empty message: it has no refusal text");
        }
    }
}

// A template brings the creatures that lie in it (location: the template)
// and whose names it lists; the target's own go to no location. A creature
// lying where its place does not list it can never be examined.
void Checker::CheckCreaturePlaces() {
    for (int n = 1; n <= Locations(); ++n) {
        if (!IsTemplate(n) || !IsPlace(n)) continue;
        const auto r = static_cast<std::size_t>(n) - 1;
        const LocationRecord& l = w_.locations[r];
        for (std::size_t k = 0; k < ListLength(l.creatureNames); ++k) {
            const std::string_view name = l.creatureNames[k].View();
            int elsewhere = 0;
            bool inTemplate = false;
            for (const CreatureRecord& creature : w_.creatures) {
                if (creature.Name() != name) continue;
                if (creature.location.Get() == n) inTemplate = true;
                if (HomesOf(n).count(creature.location.Get()) > 0)
                    elsewhere = creature.location.Get();
            }
            // A name no creature of that name answers is an error already.
            if (inTemplate || elsewhere == 0) continue;
            Warning(DataFile::kBaseLocations, r, Entry("creatureNames", k),
                    "the creature \"" + Cp852Shown(name) +
                        "\" does not come with this template: a template brings only the "
                        "creatures that lie in it, and it lies in " +
                        LocationName(elsewhere) + "; give it the template as its location");
        }
    }
    for (std::size_t c = 0; c < w_.creatures.size(); ++c) {
        const CreatureRecord& creature = w_.creatures[c];
        const int at = creature.location.Get();
        if (!IsPlace(at)) continue;
        const LocationRecord& l = w_.locations[static_cast<std::size_t>(at) - 1];
        bool listed = false;
        for (std::size_t k = 0; k < ListLength(l.creatureNames); ++k)
            listed = listed || l.creatureNames[k].View() == creature.Name();
        if (!listed)
            Warning(DataFile::kBaseCreatures, c, "location",
                    "lies in " + LocationName(at) +
                        ", which does not list it among its creatures: the player can never "
                        "examine it");
    }
}

}  // namespace vartomel::check_detail

#include "check/world_check.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "check/world_checker.hpp"
#include "compile/closing_lines.hpp"
#include "compile/world_members.hpp"
#include "packing/engine_texts_file.hpp"
#include "packing/screen_text_limits.hpp"
#include "platform/cp852.hpp"
#include "source/source_reader.hpp"
#include "source/stop_signals.hpp"
#include "source/world_schema.hpp"
#include "world/packed_list.hpp"

namespace vartomel {

namespace check_detail {

namespace {

constexpr std::size_t kHelpLines = kHelpScreenText.lines;
constexpr std::size_t kHelpColumns = kHelpScreenText.columns;

}  // namespace

std::string Checker::Cp852Shown(std::string_view name) {
    return Cp852ToUtf8(name);
}

bool Checker::IsPlace(int n) const {
    return IsWorldLocation(w_, Source() ? world_.source->locationIds : kNoIds, n);
}

bool Checker::IsWorldItemNumber(int n) const {
    return IsWorldItem(w_, Source() ? world_.source->itemIds : kNoIds, n);
}

void Checker::FindTemplates() {
    templates_.assign(w_.locations.size() + 1, false);
    for (const LocationRecord& l : w_.locations)
        for (const auto* triggers : {&l.takeTriggers, &l.examineTriggers, &l.useTriggers})
            for (std::size_t k = 0; k < ListLength(*triggers); ++k) {
                const int templ = (*triggers)[k].templateLocation.Get();
                targetsOf_[templ].insert((*triggers)[k].target.Get());
                if (!Source() && IsLocation(templ))
                    templates_[static_cast<std::size_t>(templ)] = true;
            }
    if (Source())
        for (std::size_t r = 0; r < world_.source->templates.size() && r < w_.locations.size(); ++r)
            templates_[r + 1] = world_.source->templates[r];
}

void Checker::CheckHero() {
    const HeroRecord& hero = w_.hero;
    const std::size_t carried = ListLength(hero.carried);
    constexpr std::size_t kMaxCarried = CapacityOf(kHeroSchema, "carries");
    if (carried > kMaxCarried)
        Error(DataFile::kBaseHero, 0, "carried",
              "carries " + std::to_string(carried) +
                  " items; the last slot must stay empty (at most " + std::to_string(kMaxCarried) +
                  ")");
    Numbers(DataFile::kBaseHero, 0, hero);
    const int start = hero.location.Get();
    if (IsTemplate(start))
        Error(DataFile::kBaseHero, 0, "location",
              "starts in " + LocationName(start) + ", which is a template");
}

void Checker::CheckLocation(std::size_t r) {
    const LocationRecord& l = w_.locations[r];
    const DataFile file = DataFile::kBaseLocations;
    Numbers(file, r, l);
    for (std::size_t d = 0; d < 4; ++d) {
        const int exit = l.exits[d].Get();
        const std::string field = "exits." + std::string(kDirectionWords[d]);
        if (IsTemplate(exit))
            Error(file, r, field,
                  "exit " + std::string(kDirectionWords[d]) + " leads to " + LocationName(exit) +
                      ", a template: a template is never reached by an exit");
    }
    Text(file, r, "description", l.description, kDescriptionSize, "the description");

    Capacity(r, "items", l.items, CapacityOf(kLocationSchema, "items"), "items");
    Capacity(r, "usableItems", l.usableItems, CapacityOf(kLocationSchema, "usable"),
             "usable items");
    Capacity(r, "examineReveals", l.examineReveals, CapacityOf(kLocationSchema, "examine_reveals"),
             "examine reveals");
    Capacity(r, "useReveals", l.useReveals, CapacityOf(kLocationSchema, "use_reveals"),
             "use reveals");
    for (auto [field, kind, triggers] :
         {std::tuple{"take_triggers", "take trigger", &l.takeTriggers},
          std::tuple{"examine_triggers", "examine trigger", &l.examineTriggers},
          std::tuple{"use_triggers", "use trigger", &l.useTriggers}}) {
        for (std::size_t k = 0; k < ListLength(*triggers); ++k) {
            const TriggerEntry& t = (*triggers)[k];
            const std::string at = Entry(field, k),
                              what = std::string(kind) + " " + std::to_string(k + 1);
            if (Source() && IsLocation(t.templateLocation.Get()) &&
                !IsTemplate(t.templateLocation.Get()))
                Error(file, r, at + ".template",
                      "the template of " + what + ", " + LocationName(t.templateLocation.Get()) +
                          ", is not marked template: true");
        }
    }
    for (std::size_t k = 0; k < ListLength(l.localVerbs); ++k) {
        if (l.localVerbs[k].length > NameString::kCapacity)
            Error(file, r, Entry("verbs", k),
                  "verb " + std::to_string(k + 1) + "'s name is " +
                      std::to_string(l.localVerbs[k].length) +
                      " characters long; a name holds at most " + std::to_string(kNameCapacity));
    }
    Capacity(r, "dangers", l.dangers, CapacityOf(kLocationSchema, "dangers"), "dangers");
    // The creatures it names lie here (a template's: here, where the
    // transformation finds the creatures it moves in, or in a location it is
    // copied to).
    const int n = static_cast<int>(r) + 1;
    std::set<int> homes = HomesOf(n);
    if (IsTemplate(n) && !homes.empty()) homes.insert(n);
    for (std::size_t k = 0; k < ListLength(l.creatureNames); ++k) {
        const NameString& name = l.creatureNames[k];
        const std::string field = Entry("creatureNames", k);
        if (name.length > NameString::kCapacity) {
            Error(file, r, field,
                  "creature name " + std::to_string(k + 1) + " is " + std::to_string(name.length) +
                      " characters long; a name holds at most " + std::to_string(kNameCapacity));
            continue;
        }
        bool found = false;
        for (const CreatureRecord& creature : w_.creatures)
            found = found ||
                    (creature.Name() == name.View() && homes.count(creature.location.Get()) > 0);
        if (!found)
            Error(file, r, field,
                  "names the creature \"" + Cp852Shown(name.View()) +
                      "\", but no creature of that name lies in " +
                      (IsTemplate(n) ? "a location this template is copied to" : "this location") +
                      " in " + std::string(NameOf(DataFile::kBaseCreatures)));
    }
}

void Checker::CheckItems() {
    const ItemTable& t = w_.items;
    const DataFile file = DataFile::kBaseItems;
    for (std::size_t i = 0; i < kItemCount; ++i) {
        if (t.names[i].length > NameString::kCapacity)
            Error(file, i, "name",
                  "the name is " + std::to_string(t.names[i].length) +
                      " characters long; a name holds at most " + std::to_string(kNameCapacity));
        for (auto [texts, stage, field] :
             {std::tuple{StagedTexts::kExamine, t.examineStage[i], "examineStage"},
              std::tuple{StagedTexts::kUse, t.useStage[i], "useStage"}})
            if (std::string text = StageOutsideWorld(texts, i, stage, extent_); !text.empty())
                Error(file, i, field, text);
    }
}

void Checker::CheckTextFiles() {
    for (auto [file, texts] : {std::pair{DataFile::kStagedUseTexts, &w_.stagedUseTexts},
                               std::pair{DataFile::kExamineTexts, &w_.examineTexts},
                               std::pair{DataFile::kTakeTexts, &w_.takeTexts},
                               std::pair{DataFile::kDangerTexts, &w_.dangerTexts},
                               std::pair{DataFile::kStagedExamineTexts, &w_.stagedExamineTexts},
                               std::pair{DataFile::kSpecialUseTexts, &w_.specialUseTexts},
                               std::pair{DataFile::kRefusalTexts, &w_.refusalTexts}})
        for (std::size_t r = 0; r < texts->size(); ++r)
            Text(file, r, "", (*texts)[r].data(), kTextBlockSize, "the text");
    for (std::size_t r = 0; r < w_.itemDeathTexts.size(); ++r) {
        const DeathTexts& d = w_.itemDeathTexts[r];
        Text(DataFile::kItemDeathTexts, r, "take", d.take.data(), kTextBlockSize,
             "the take death text");
        Text(DataFile::kItemDeathTexts, r, "use", d.use.data(), kTextBlockSize,
             "the use death text");
        Text(DataFile::kItemDeathTexts, r, "examine", d.examine.data(), kTextBlockSize,
             "the examine death text");
    }
    Text(DataFile::kStoryTexts, 0, "intro", w_.storyTexts.intro.data(), kTextBlockSize,
         "the intro");
    Text(DataFile::kStoryTexts, 0, "ending", w_.storyTexts.ending.data(), kTextBlockSize,
         "the ending");
}

void Checker::CheckCreatures() {
    const DataFile file = DataFile::kBaseCreatures;
    std::map<int, std::size_t> lastOf;
    for (std::size_t r = 0; r < w_.creatures.size(); ++r) {
        const CreatureRecord& creature = w_.creatures[r];
        if (creature.nameLength > NameString::kCapacity)
            Error(file, r, "",
                  "the name is " + std::to_string(creature.nameLength) +
                      " characters long; a name holds at most " + std::to_string(kNameCapacity));
        const int location = creature.location.Get();
        Numbers(file, r, creature);
        Text(file, r, "text", creature.text, sizeof creature.text, "the text");
        if (location == 0) continue;
        if (const auto it = lastOf.find(location); it != lastOf.end() && it->second + 1 != r)
            Error(file, r, "location",
                  "lies in " + LocationName(location) +
                      ", but not next to the location's other creatures (record " +
                      std::to_string(it->second) + ")");
        lastOf[location] = r;
    }
}

// The game shows the first lines of closing.txt, each cut: what lies beyond
// is written for nobody. In a source the warnings stand at closing: in
// world.yaml, in a world at their line of closing.txt.
void Checker::CheckClosingLines() {
    if (!world_.closing) return;
    const std::vector<std::string> lines = ReadClosingLines(*world_.closing).lines;
    const std::string file =
        Source() ? world_.worldFile : world_.dir + std::string(NameOf(DataFile::kClosing));
    const auto place = [&](std::size_t line, std::size_t column) {
        return Source() ? world_.closingAt
                        : SourcePlace{static_cast<int>(line), static_cast<int>(column)};
    };
    for (std::size_t k = 0; k < lines.size() && k < kClosingLinesShown; ++k)
        if (lines[k].size() > kClosingLineWidth)
            log_.Warning(file, place(k + 1, kClosingLineWidth + 1),
                         "line " + std::to_string(k + 1) + " of the closing lines is " +
                             std::to_string(lines[k].size()) + " characters long; the game shows " +
                             std::to_string(kClosingLineWidth));
    if (lines.size() > kClosingLinesShown)
        log_.Warning(file, place(kClosingLinesShown + 1, 1),
                     "the closing lines are " + std::to_string(lines.size()) +
                         " lines; the game shows the first " + std::to_string(kClosingLinesShown));
}

// Each engine text within the room the screen has for it: longer, it would
// run over a frame or off the panel, and the game refuses it. In a source
// the error stands at the text, in a world at its line of texts.txt (whose
// form ReadWorldFolder has checked).
void Checker::CheckEngineTexts() {
    EngineTextValues values;
    EngineTextLines lines{};
    std::string file = world_.worldFile;
    if (world_.sourceTexts != nullptr) {
        for (std::size_t k = 0; k < kEngineTextCount; ++k)
            if (const auto& text = (*world_.sourceTexts)[k]) values[k] = text->bytes;
    } else if (world_.texts) {
        file = world_.dir + std::string(NameOf(DataFile::kTexts));
        if (ParseEngineTextsFile(*world_.texts, values, lines)) return;
    }
    for (const EngineTextEntry& entry : kEngineTexts) {
        const std::size_t k = IndexOf(entry.text);
        if (!values[k]) continue;
        const std::size_t over = CharactersOverRoom(entry.text, *values[k]);
        if (over == 0) continue;
        const SourcePlace at = world_.sourceTexts != nullptr
                                   ? (*world_.sourceTexts)[k]->at
                                   : SourcePlace{static_cast<int>(lines[k]), 1};
        log_.Error(file, at,
                   "the text " + std::string(entry.key) + " is " +
                       std::to_string(values[k]->size()) + " characters long, and " +
                       std::string(entry.where) + " has room for " + std::to_string(entry.room) +
                       ": shorten it by " + std::to_string(over) +
                       (over == 1 ? " character" : " characters"));
    }
}

void Checker::CheckHelpAndLogo() {
    if (world_.help) {
        const std::string& help = *world_.help;
        const std::string file =
            Source() ? world_.helpFile : world_.dir + std::string(NameOf(DataFile::kHelp));
        std::size_t line = 1, column = 0;
        bool reported = false;
        for (std::size_t i = 0; i < help.size(); ++i) {
            const char c = help[i];
            if (c == '\r' || c == '\n') {
                if (c == '\r' && i + 1 < help.size() && help[i + 1] == '\n') ++i;
                if (i + 1 < help.size()) ++line;
                column = 0;
                reported = false;
                continue;
            }
            ++column;
            if (column == kHelpColumns + 1 && !reported) {
                log_.Error(file, {static_cast<int>(line), static_cast<int>(column)},
                           "line " + std::to_string(line) + " of the help is longer than the " +
                               std::to_string(kHelpColumns) + " characters the help screen shows");
                reported = true;
            }
        }
        if (!help.empty() && line > kHelpLines)
            log_.Error(file, {static_cast<int>(kHelpLines) + 1, 1},
                       "the help holds " + std::to_string(line) + " lines; the help screen shows " +
                           std::to_string(kHelpLines));
    }
    if (world_.logo && world_.logo->size() > kLogoScreenText.bytes) {
        const std::string file =
            Source() ? world_.logoFile : world_.dir + std::string(NameOf(DataFile::kLogo));
        log_.Error(file, {},
                   "the logo is " + std::to_string(world_.logo->size()) +
                       " bytes in code page 852; the game shows at most " +
                       std::to_string(kLogoScreenText.bytes));
    }
}

void Checker::CheckReach() {
    const int locations = Locations();
    std::vector<bool> reached(static_cast<std::size_t>(locations) + 1, false);
    std::vector<int> queue;
    const auto reach = [&](int n) {
        if (IsLocation(n) && !reached[static_cast<std::size_t>(n)]) {
            reached[static_cast<std::size_t>(n)] = true;
            queue.push_back(n);
        }
    };
    reach(w_.hero.location.Get());
    bool wayOut = false;
    // A trigger of a reached location copies its template, whose exits then
    // lead on: the template counts as reached.
    while (!queue.empty()) {
        const int n = queue.back();
        queue.pop_back();
        const LocationRecord& l = w_.locations[static_cast<std::size_t>(n) - 1];
        for (const Int16LE& exit : l.exits) {
            if (exit.Get() < 0) wayOut = true;
            reach(exit.Get());
        }
        for (const auto* triggers : {&l.takeTriggers, &l.examineTriggers, &l.useTriggers})
            for (std::size_t k = 0; k < ListLength(*triggers); ++k) {
                reach((*triggers)[k].target.Get());
                reach((*triggers)[k].templateLocation.Get());
            }
    }
    for (int n = 1; n <= locations; ++n) {
        const auto r = static_cast<std::size_t>(n) - 1;
        if (!IsPlace(n)) continue;
        if (Source() && IsTemplate(n) && targetsOf_.count(n) == 0) {
            Warning(DataFile::kBaseLocations, r, "", "this template is used by no trigger");
        } else if (!reached[static_cast<std::size_t>(n)]) {
            Warning(DataFile::kBaseLocations, r, "",
                    "nothing reaches this location: no exit or trigger of a place the hero can get "
                    "to leads here");
        }
    }
    if (!wayOut)
        WorldWarning(
            "the world has no way out: no exit of a place the hero can reach leads out of the "
            "world");

    // Items in play: lying somewhere, carried, revealed, or bound to a location verb.
    std::vector<bool> inPlay(kItemCount + 1, false);
    const auto play = [&](int n) {
        if (IsItem(n)) inPlay[static_cast<std::size_t>(n)] = true;
    };
    for (std::size_t k = 0; k < ListLength(w_.hero.carried); ++k) play(w_.hero.carried[k].Get());
    for (const LocationRecord& l : w_.locations) {
        for (std::size_t k = 0; k < ListLength(l.items); ++k) play(l.items[k].Get());
        for (std::size_t k = 0; k < ListLength(l.examineReveals); ++k)
            play(l.examineReveals[k].revealedItem.Get());
        for (std::size_t k = 0; k < ListLength(l.useReveals); ++k)
            play(l.useReveals[k].revealedItem.Get());
        // A location verb uses its item wherever that item is.
        for (std::size_t k = 0; k < ListLength(l.localVerbs); ++k) play(l.localVerbItems[k].Get());
    }
    for (std::size_t i = 0; i < kItemCount; ++i) {
        if (!IsWorldItemNumber(static_cast<int>(i) + 1)) continue;
        if (!inPlay[i + 1])
            Warning(DataFile::kBaseItems, i, "",
                    "never comes into play: no location holds it, the hero does not carry it and "
                    "nothing reveals it");
        // The text records the game reads for the item.
        const std::string missing = MissingItemTexts(static_cast<ItemNumber>(i + 1), extent_);
        if (!missing.empty())
            Warning(DataFile::kBaseItems, i, "",
                    "has no record in " + missing +
                        ": the game stops with a read error when it shows one");
    }
}

// A use takes effect only where the item is usable: a use trigger or reveal
// of an item the location does not list as usable never fires.
void Checker::CheckUseEffects() {
    for (std::size_t r = 0; r < w_.locations.size(); ++r) {
        const LocationRecord& l = w_.locations[r];
        const auto usable = [&l](std::int16_t item) {
            for (std::size_t k = 0; k < ListLength(l.usableItems); ++k)
                if (l.usableItems[k].Get() == item) return true;
            return false;
        };
        for (std::size_t k = 0; k < ListLength(l.useTriggers); ++k)
            if (!usable(l.useTriggers[k].item.Get()))
                Warning(DataFile::kBaseLocations, r, Entry("use_triggers", k),
                        "use trigger " + std::to_string(k + 1) +
                            " never fires: its item is not usable here (add it to usable)");
        // A list over its capacity is an error already.
        if (ListLength(l.useReveals) > CapacityOf(kLocationSchema, "use_reveals")) continue;
        for (std::size_t k = 0; k < ListLength(l.useReveals); ++k)
            if (!usable(l.useReveals[k].item.Get()))
                Warning(DataFile::kBaseLocations, r, Entry("useReveals", k),
                        "use reveal " + std::to_string(k + 1) +
                            " never reveals: its item is not usable here (add it to usable)");
    }
}

// A stop signal is looked for between the phases and at every location:
// each phase passes over the records once, and a world holds at most 32767
// of each kind.
void Checker::Run() {
    for (const auto phase : {&Checker::FindTemplates, &Checker::CheckHero}) {
        StopIfSignalled();
        (this->*phase)();
    }
    for (std::size_t r = 0; r < w_.locations.size(); ++r) {
        StopIfSignalled();
        CheckLocation(r);
    }
    for (const auto phase :
         {&Checker::CheckItems, &Checker::CheckTextFiles, &Checker::CheckCreatures,
          &Checker::CheckHelpAndLogo, &Checker::CheckClosingLines, &Checker::CheckEngineTexts,
          &Checker::CheckReach, &Checker::CheckUseEffects, &Checker::CheckItemsInTwoPlaces,
          &Checker::CheckCreaturesMentioned, &Checker::CheckCapitalLetters,
          &Checker::CheckNeededItems, &Checker::CheckTextsShown, &Checker::CheckCreaturePlaces,
          &Checker::CheckLineWidths, &Checker::CheckLogoLines}) {
        StopIfSignalled();
        (this->*phase)();
    }
}

}  // namespace check_detail

void CheckWorld(const CheckedWorld& world, MessageLog& log) {
    check_detail::Checker(world, log).Run();
}

void CheckSourceWorld(const SourceWorld& source, const CompiledWorld& compiled, MessageLog& log) {
    CheckedWorld checked{.files = compiled.files,
                         .source = &compiled,
                         .worldFile = source.worldFile,
                         .helpFile = JoinPath(source.folder, kHelpSourceFile),
                         .logoFile = JoinPath(source.folder, kLogoSourceFile)};
    if (source.closing) {
        checked.closing = ClosingFileBytes(source.closing->bytes);
        checked.closingAt = source.closing->at;
    }
    checked.sourceTexts = &source.texts;
    if (compiled.hasHelp) checked.help = compiled.help;
    if (compiled.hasLogo) checked.logo = compiled.logo;
    // The marks are the source's alone: the files hold no trace of them.
    std::map<std::string, int> itemNumbers, locationNumbers;
    for (std::size_t i = 0; i < compiled.itemIds.size(); ++i)
        if (!compiled.itemIds[i].empty())
            itemNumbers[compiled.itemIds[i]] = static_cast<int>(i) + 1;
    for (std::size_t r = 0; r < compiled.locationIds.size(); ++r)
        if (!compiled.locationIds[r].empty())
            locationNumbers[compiled.locationIds[r]] = static_cast<int>(r) + 1;
    for (const SourceItem& item : source.items)
        if (item.sudden && itemNumbers.count(item.id))
            checked.suddenItems.insert(itemNumbers[item.id]);
    for (const SourceLocation& location : source.locations)
        for (std::size_t k = 0; k < location.dangers.size(); ++k)
            if (location.dangers[k].sudden && locationNumbers.count(location.id))
                checked.suddenDangers.emplace(locationNumbers[location.id], k);
    CheckWorld(checked, log);
}

}  // namespace vartomel

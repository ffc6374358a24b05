// A saved position whose records name what the world does not hold, damaged
// or saved in another world: found by the check of its records, set aside
// at start and at LOAD as any set that cannot be loaded, and the game goes
// on; an intact save still loads as it was saved.

#include "world/saved_records.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "compile/packed_world.hpp"
#include "compile/world_files.hpp"
#include "game/default_handlers.hpp"
#include "game/game_texts.hpp"
#include "game/save_load.hpp"
#include "game/startup.hpp"
#include "packing/engine_texts.hpp"
#include "packing/file_sets.hpp"
#include "packing/save_set_aside.hpp"
#include "screen/keyboard.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/recording_transcript.hpp"
#include "tests/support/temp_dir.hpp"

namespace vartomel {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using FileBytes = std::map<std::string, Bytes>;

// Three places and every kind of number a saved record holds: ways between
// the places and out of the world, items lying, carried, usable, revealed
// and bound to a verb, a trigger with its target and template, a danger and
// a barrier with their texts, a creature, staged texts.
WorldFiles Forest() {
    WorldFiles w;
    SetText(w.Location(1).description, kDescriptionSize, "Mytina.");
    SetText(w.Location(2).description, kDescriptionSize, "Pesina.");
    SetText(w.Location(3).description, kDescriptionSize, "Pesina bez lana.");
    LocationRecord& glade = w.Location(1);
    glade.exits[0] = 2;
    glade.exits[1] = std::int16_t{-1};
    glade.items[0] = 1;
    glade.usableItems[0] = 2;
    glade.examineReveals[0] = ExamineReveal{1, 3, 2};
    glade.useReveals[0] = UseReveal{2, 3};
    glade.localVerbs[0].Set("TANC");
    glade.localVerbItems[0] = 1;
    LocationRecord& path = w.Location(2);
    path.exits[1] = 1;
    path.takeTriggers[0] = TriggerEntry{1, 2, 3};
    path.dangers[0] = DangerEntry{2, 1};
    path.barriers[0] = BarrierEntry{1, 1};
    w.Location(3).exits[1] = 1;
    w.Item(1, "Lano");
    w.Item(2, "Lampa");
    w.Item(3, "Nuz");
    for (ItemNumber item = 1; item <= 3; ++item) {
        const auto i = static_cast<std::size_t>(item - 1);
        SetTextRecord(w.takeTexts, i, "Vzal jsi to.");
        SetTextRecord(w.examineTexts, i, "Nic zvlastniho.");
        SetTextRecord(w.specialUseTexts, i, "Nic se nestalo.");
        for (std::size_t k = 0; k < kStagedExamineGroup; ++k)
            SetTextRecord(w.stagedExamineTexts, i * kStagedExamineGroup + k, "Hle.");
        w.itemDeathTexts.resize(i + 1);
    }
    // Staged use texts for the first two items alone.
    for (std::size_t k = 0; k < 2 * kStagedUseGroup; ++k)
        SetTextRecord(w.stagedUseTexts, k, "Hle.");
    w.items.examineStage[0] = 2;
    SetTextRecord(w.dangerTexts, 0, "Tma te pohltila.");
    SetTextRecord(w.refusalTexts, 0, "S lanem ne.");
    w.AddCreature("Sova", 2, "Sova houka.");
    // Three bytes that are not zero: the items carried and the start.
    w.hero.carried[0] = 2;
    w.hero.carried[1] = 3;
    w.hero.location = 1;
    w.Intro("Vitej.");
    return w;
}

// A saved position is the world's four files that play changes.
void WritePlainSave(const testing::TempDir& dir, const WorldFiles& position) {
    for (const DataFile saved : kSaveSet) {
        const auto bytes = WorldFileBytes(position, EntryOf(EntryOf(saved).copyOf).copyOf);
        dir.Write(std::string(NameOf(saved)), Bytes(bytes.begin(), bytes.end()));
    }
}

// The world packed in dir, and the position saved there as a game packs it.
void WriteWorldAndSave(const testing::TempDir& dir, const WorldFiles& world,
                       const WorldFiles& position) {
    WritePackedWorld(world, dir.Dir(), "LOGO");
    WritePlainSave(dir, position);
    PackingState packing;
    PackSaveSet(packing, dir.Dir());
    for (const DataFile saved : kSaveSet) fs::remove(dir.File(std::string(NameOf(saved))));
}

FileBytes SaveSetIn(const testing::TempDir& dir) {
    FileBytes files;
    for (const std::string& name : PackedSaveSetNames())
        if (fs::exists(dir.File(name))) files[name] = dir.Read(name);
    return files;
}

std::vector<std::string> Folders(const testing::TempDir& dir) {
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        if (entry.is_directory()) folders.push_back(entry.path().filename().string());
    return folders;
}

FileBytes FolderFiles(const fs::path& folder) {
    FileBytes files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in),
                                                   std::istreambuf_iterator<char>()};
    }
    return files;
}

bool Said(const std::vector<std::string>& transcript, const std::string& entry) {
    return std::find(transcript.begin(), transcript.end(), entry) != transcript.end();
}

struct GameRun {
    int code = -1;
    std::vector<std::string> said;
};

// Plays the packed world in dir: past the logo and the intro, the keys
// given, END. With afterSave, each save (F2, SAVE) is followed by it.
GameRun Play(const std::string& dir, const std::string& keys, bool save = false,
             std::function<void()> afterSave = {}) {
    testing::GameHarness h(TimeOfDay{10, 50, 0, 0}, dir);
    testing::RecordingTranscript transcript;
    h.game->display.transcript = &transcript;
    GameHandlers handlers = DefaultGameHandlers();
    handlers.savePosition = [&](Game& game) {
        SavePosition(game);
        if (afterSave) afterSave();
    };
    h.game->handlers = &handlers;
    h.console.Key(' ').Key('\r');
    if (save) h.console.Extended(scan::kF2);
    h.console.Type(keys).Type("end\r");
    GameRun run;
    run.code = RunGame(*h.game);
    run.said = transcript.entries;
    return run;
}

// The set was moved aside whole into one folder, the player was told,
// and the game went on: LOAD then found no position, a move still went
// where it leads, and the run ended as END ends it.
void ExpectSetAsideAndTheGameGoneOn(const testing::TempDir& dir, const FileBytes& set,
                                    const GameRun& run) {
    const std::vector<std::string> folders = Folders(dir);
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_TRUE(folders[0].starts_with("save-set-") && folders[0].ends_with(".bad")) << folders[0];
    EXPECT_EQ(FolderFiles(dir.Path() / folders[0]), set);
    EXPECT_TRUE(SaveSetIn(dir).empty());
    for (const DataFile saved : kSaveSet)
        EXPECT_FALSE(fs::exists(dir.File(std::string(NameOf(saved)))));
    EXPECT_TRUE(Said(run.said,
                     "prompt: " + std::string(TodaysText(EngineText::kSaveSetAside)) + folders[0]));
    EXPECT_TRUE(Said(run.said, "prompt: " + std::string(TodaysText(EngineText::kNoPosition))));
    EXPECT_TRUE(Said(run.said, "message: Pesina."));
    EXPECT_EQ(run.code, 0);
}

// The keys after the start: LOAD, LOAD once more, then north.
constexpr const char* kLoadAndWalk = "load\rload\rs\r";

struct Damage {
    const char* name;
    std::function<void(WorldFiles&)> damage;
    // What the check says, in part.
    std::string problem;
};

std::vector<Damage> Damages() {
    return {
        {"the hero's location", [](WorldFiles& p) { p.hero.location = 244; },
         "saveg.dta: record 0, location: the start is location 244, which the world does not hold "
         "(it has 3)"},
        {"an item carried", [](WorldFiles& p) { p.hero.carried[1] = 600; },
         "saveg.dta: record 0, carried[2]: carried item 2 is item 600, outside 1..500"},
        {"an item lying", [](WorldFiles& p) { p.locations[0].items[0] = std::int16_t{-4}; },
         "save.dta: location 1 (record 0), items[1]: item 1 lying here is item -4"},
        {"an exit", [](WorldFiles& p) { p.locations[1].exits[1] = 9; },
         "save.dta: location 2 (record 1), exits.south: exit south is location 9"},
        {"a location's own number", [](WorldFiles& p) { p.locations[2].number = 0; },
         "save.dta: location 3 (record 2), number: its own number is location 0"},
        {"a usable item", [](WorldFiles& p) { p.locations[0].usableItems[0] = 501; },
         "usableItems[1]: usable item 1 is item 501"},
        {"an item an examine reveal reveals",
         [](WorldFiles& p) { p.locations[0].examineReveals[0].revealedItem = 0; },
         "examineReveals[1]: the item examine reveal 1 reveals is item 0"},
        {"the item of a use reveal", [](WorldFiles& p) { p.locations[0].useReveals[0].item = 999; },
         "useReveals[1]: the item of use reveal 1 is item 999"},
        {"a verb's item", [](WorldFiles& p) { p.locations[0].localVerbItems[0] = 0; },
         "verbs[1]: the item of verb 1 is item 0"},
        {"a trigger's item", [](WorldFiles& p) { p.locations[1].takeTriggers[0].item = 700; },
         "take_triggers[1]: the item of take trigger 1 is item 700"},
        {"a trigger's target", [](WorldFiles& p) { p.locations[1].takeTriggers[0].target = 4; },
         "take_triggers[1].target: the target of take trigger 1 is location 4"},
        {"a trigger's template",
         [](WorldFiles& p) { p.locations[1].takeTriggers[0].templateLocation = 0; },
         "take_triggers[1].template: the template of take trigger 1 is location 0"},
        {"the item a danger needs",
         [](WorldFiles& p) { p.locations[1].dangers[0].requiredItem = 501; },
         "dangers[1]: the item danger 1 needs is item 501"},
        {"a death text", [](WorldFiles& p) { p.locations[1].dangers[0].deathText = 2; },
         "dangers[1].death: danger 1 has death text 2, which deads.dta does not hold (it has 1 "
         "records)"},
        {"a barrier's item", [](WorldFiles& p) { p.locations[1].barriers[0].item = 600; },
         "barriers[1]: the item of barrier 1 is item 600"},
        {"a refusal text", [](WorldFiles& p) { p.locations[1].barriers[0].refusalText = 0; },
         "barriers[1].refusal: barrier 1 has refusal text 0, which nogou.dta does not hold"},
        {"a creature's location", [](WorldFiles& p) { p.creatures[0].location = 4; },
         "hlems.dta: creature record 0, location: its location is location 4"},
        {"an examine stage beyond its group", [](WorldFiles& p) { p.items.examineStage[0] = 9; },
         "preds.dta: item 1, examineStage: examine stage 9 reaches beyond the item's 3 staged "
         "examine texts"},
        {"a use stage beyond the file", [](WorldFiles& p) { p.items.useStage[2] = 5; },
         "preds.dta: item 3, useStage: use stage 5 reads record 14 of pouzij.dta"},
        {"an item the world has no texts for", [](WorldFiles& p) { p.locations[0].items[1] = 7; },
         "items[2]: item 2 lying here is item 7, which this world neither names nor holds the "
         "texts of (no record in seber.dta, proz.dta, zvlpou.dta, zvlpro.dta, pouzij.dta, "
         "deaditem.dta)"},
    };
}

TEST(SavedRecords, TheWorldAndItsOwnPositionPassTheCheck) {
    testing::TempDir dir;
    Forest().WriteTo(dir.Dir());
    WritePlainSave(dir, Forest());
    EXPECT_EQ(SavedRecordsProblem(dir.Dir()), "");
}

TEST(SavedRecords, EachNumberNamingWhatTheWorldDoesNotHoldIsFound) {
    for (const Damage& d : Damages()) {
        SCOPED_TRACE(d.name);
        testing::TempDir dir;
        Forest().WriteTo(dir.Dir());
        WorldFiles position = Forest();
        d.damage(position);
        WritePlainSave(dir, position);
        const std::string problem = SavedRecordsProblem(dir.Dir());
        EXPECT_NE(problem.find(d.problem), std::string::npos) << problem;
    }
}

TEST(SavedRecords, ADamagedPositionIsSetAsideAtStartAndAtLoadAndTheGameGoesOn) {
    for (const Damage& d : Damages()) {
        SCOPED_TRACE(d.name);
        WorldFiles position = Forest();
        d.damage(position);
        {
            SCOPED_TRACE("packed so, found at start");
            testing::TempDir dir;
            WriteWorldAndSave(dir, Forest(), position);
            const FileBytes set = SaveSetIn(dir);
            ExpectSetAsideAndTheGameGoneOn(dir, set, Play(dir.Dir(), kLoadAndWalk));
        }
        {
            SCOPED_TRACE("damaged after a save in the run, found at LOAD");
            testing::TempDir dir;
            WritePackedWorld(Forest(), dir.Dir(), "LOGO");
            FileBytes set;
            const GameRun run = Play(dir.Dir(), kLoadAndWalk, /*save=*/true, [&] {
                set = SaveSetIn(dir);
                WritePlainSave(dir, position);
            });
            ExpectSetAsideAndTheGameGoneOn(dir, set, run);
        }
    }
}

// The hero's record packs to its three bytes that are not zero: damaged so
// that its sizes still fit, it unpacks into a hero at location 244.
TEST(SavedRecords, AHeroDamagedWithinItsSizesIsSetAsideAndTheGameGoesOn) {
    testing::TempDir dir;
    WriteWorldAndSave(dir, Forest(), Forest());
    ASSERT_EQ(dir.Read("saveg.kpf"), (Bytes{0x02, 0x03, 0x01}));
    dir.Write("saveg.kpf", {0x01, 0x02, 0xf4});
    const FileBytes set = SaveSetIn(dir);
    ExpectSetAsideAndTheGameGoneOn(dir, set, Play(dir.Dir(), kLoadAndWalk));
    // The next start finds no save and sets nothing more aside.
    const GameRun next = Play(dir.Dir(), "load\r");
    EXPECT_TRUE(Said(next.said, "prompt: " + std::string(TodaysText(EngineText::kNoPosition))));
    EXPECT_EQ(Folders(dir).size(), 1u);
}

// Another world of the same sizes, whose items this one has no texts for:
// its save, without a fingerprint, would load, and the next examine of such
// an item would read a text record beyond the file.
TEST(SavedRecords, ASetOfAnotherWorldWithoutAFingerprintIsSetAside) {
    WorldFiles other = Forest();
    other.Item(4, "Klic");
    other.Item(5, "Mapa");
    other.locations[0].items[1] = 4;
    other.hero.carried[2] = 5;
    testing::TempDir elsewhere;
    WriteWorldAndSave(elsewhere, other, other);

    testing::TempDir dir;
    WritePackedWorld(Forest(), dir.Dir(), "LOGO");
    for (const auto& [name, bytes] : SaveSetIn(elsewhere))
        if (name != std::string(NameOf(DataFile::kSavedWorldFingerprint))) dir.Write(name, bytes);
    const FileBytes set = SaveSetIn(dir);
    ExpectSetAsideAndTheGameGoneOn(dir, set, Play(dir.Dir(), kLoadAndWalk));
}

// Saved in the second place, loaded in the next run and saved again: the
// same set, byte for byte, and nothing set aside.
TEST(SavedRecords, AnIntactSaveStillLoadsExactly) {
    testing::TempDir dir;
    WritePackedWorld(Forest(), dir.Dir(), "LOGO");
    const GameRun saving = Play(dir.Dir(), "s\rsave\r");
    EXPECT_TRUE(
        Said(saving.said, "prompt: " + std::string(TodaysText(EngineText::kPositionSaved))));
    const FileBytes saved = SaveSetIn(dir);
    ASSERT_FALSE(saved.empty());

    const GameRun loading = Play(dir.Dir(), "load\rsave\r");
    EXPECT_TRUE(Folders(dir).empty());
    EXPECT_TRUE(Said(loading.said, "message: Pesina."));  // a fresh game is in the glade
    EXPECT_TRUE(
        Said(loading.said, "prompt: " + std::string(TodaysText(EngineText::kPositionSaved))));
    EXPECT_EQ(SaveSetIn(dir), saved);
}

}  // namespace
}  // namespace vartomel

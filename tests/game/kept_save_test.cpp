// A save that a front end keeps beyond the data folder (the web page's
// storage): the keep runs once the whole set is written and before the CPU
// panel says anything, and a set it could not keep is a failed save.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "game/save_load.hpp"
#include "packing/data_file_table.hpp"
#include "packing/engine_texts.hpp"
#include "packing/file_sets.hpp"
#include "session/new_game.hpp"
#include "tests/support/recording_transcript.hpp"
#include "tests/support/world_game.hpp"

namespace vartomel {
namespace {

TEST(KeptSave, TheCpuPanelSaysSavedOnlyForASetTheFrontEndKept) {
    struct Case {
        const char* name;
        std::optional<std::string> failure;  // what the keep answers
        std::string prompt;
    };
    const std::string reason = Cp852("úložiště se zavřelo").str();
    const Case cases[] = {
        {"kept", std::nullopt, std::string(TodaysText(EngineText::kPositionSaved))},
        {"not kept", reason, std::string(TodaysText(EngineText::kPositionNotSaved)) + reason},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::WorldGame w;
        w.Prepare();
        struct : FileSetReport {
            void Heading(EngineText) override {}
            void FileName(std::string_view) override {}
        } silent;
        PackingState packing;
        PackWorldFiles(packing, w.dir.Dir(), silent);  // a save carries its world's fingerprint
        testing::RecordingTranscript transcript;
        w.game().display.transcript = &transcript;
        w.h.console.Key('\r');  // the intro's key
        StartNewGame(w.game(), NewGameFrom::kBaseFiles);
        transcript.entries.clear();

        int keeps = 0;
        SaveAndKeepPosition(w.game(), [&](Game& game) {
            ++keeps;
            EXPECT_EQ(&game, &w.game());
            // The set is complete, and nothing has been said yet.
            EXPECT_TRUE(transcript.entries.empty());
            for (const DataFile file : kSaveSet) {
                EXPECT_TRUE(std::filesystem::exists(w.dir.File(PackedName(file))));
                EXPECT_EQ(w.dir.Read(std::string(NameOf(file))),
                          w.dir.Read(std::string(NameOf(EntryOf(file).copyOf))));
            }
            EXPECT_TRUE(std::filesystem::exists(w.dir.File("datasave.cfg")));
            return c.failure;
        });
        EXPECT_EQ(keeps, 1);
        EXPECT_EQ(transcript.entries, std::vector<std::string>{"prompt: " + c.prompt});
    }
}

}  // namespace
}  // namespace vartomel

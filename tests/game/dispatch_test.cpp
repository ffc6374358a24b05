#include "game/dispatch.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "game/main_loop.hpp"
#include "packing/engine_texts.hpp"
#include "platform/console.hpp"
#include "platform/cp852.hpp"
#include "screen/main_screen.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/recording_handlers.hpp"
#include "tests/support/recording_transcript.hpp"

namespace vartomel {
namespace {

using Calls = std::vector<std::string>;

struct DispatchFixture : ::testing::Test {
    DispatchFixture() {
        h.game->handlers = &record.handlers;
        record.resolvedItem = 7;
        DrawMainScreen(h.Screen(), h.game->display.texts);
    }

    // Types a command and runs the main loop turn it starts.
    bool Command(std::string_view line) {
        h.console.Type(line).Key('\r');
        return RunMainLoopTurn(*h.game);
    }
    bool Refused() {
        return h.Text(19, 2, TodaysText(EngineText::kRefusal).size()) ==
                   TodaysText(EngineText::kRefusal) &&
               h.Screen().Cell(19, 2).attribute == 0xF4 &&
               h.Text(52, 1, TodaysText(EngineText::kRefusalRemark).size()) ==
                   TodaysText(EngineText::kRefusalRemark) &&
               h.Screen().Cell(52, 1).attribute == 0x78;
    }

    testing::GameHarness h;
    testing::RecordingHandlers record;
};

TEST_F(DispatchFixture, EveryVerbRunsItsHandlersInTableOrder) {
    struct Case {
        std::string line;
        Calls calls;
        bool refused;
    } cases[] = {
        {"s", {"MoveHero(1)"}, false},
        {"j", {"MoveHero(2)"}, false},
        {"v", {"MoveHero(3)"}, false},
        {"z", {"MoveHero(4)"}, false},
        {"o", {"LookAround"}, false},
        {"seb lano", {"ResolveObject take", "TakeItem(7) take", "TryLocationVerb take"}, false},
        {"VEZ lano", {"ResolveObject take", "TakeItem(7) take", "TryLocationVerb take"}, false},
        {"pro x",
         {"ResolveObject examine", "ExamineObject(7) examine", "TryLocationVerb examine"},
         false},
        {"pou x", {"ResolveObject use", "UseItem(7) use", "TryLocationVerb use"}, false},
        {"pol x", {"ResolveObject drop", "DropItem(7) drop", "TryLocationVerb drop"}, false},
        {"zah x", {"ResolveObject drop", "DropItem(7) drop", "TryLocationVerb drop"}, false},
        {"save", {"TryLocationVerb", "FlushLocationAndHero", "SavePosition"}, false},
        {"load", {"TryLocationVerb", "LoadPosition"}, false},
        {"NewGame", {"TryLocationVerb", "StartNewGame"}, false},
        {"help", {"TryLocationVerb", "ShowHelp"}, false},
        // ZPĚT as typed: Ě small or capital (code page 852), or without its caron.
        {"zp\xD8t", {"TryLocationVerb", "TakeBack"}, false},
        {"ZP\xB7T", {"TryLocationVerb", "TakeBack"}, false},
        {"Zp\xD8T", {"TryLocationVerb", "TakeBack"}, false},
        {"zpet", {"TryLocationVerb", "TakeBack"}, false},
        {"ZPET lano", {"TryLocationVerb", "TakeBack"}, false},
        {"xyz", {"TryLocationVerb"}, true},
        {"xy", {}, true},
        {"se", {}, true},
        {"seb", {"ResolveObject take", "TakeItem(7) take", "TryLocationVerb take"}, false},
    };
    for (const Case& c : cases) {
        record.calls.clear();
        DrawPromptPanel(h.Screen(), h.game->display.texts);
        EXPECT_TRUE(Command(c.line)) << c.line;
        EXPECT_EQ(record.calls, c.calls) << c.line;
        EXPECT_EQ(Refused(), c.refused) << c.line;
    }
}

TEST_F(DispatchFixture, LineIsUpperCasedAndCutIntoTwoWords) {
    Command(
        "pro \x9F"
        "erv dal\xA1");
    EXPECT_EQ(h.game->command.CommandLine,
              "PRO \x9F"
              "ERV DAL\xA1");
    // The third word stays in CommandLine but reaches neither Verb nor ObjectName.
    EXPECT_EQ(h.game->command.Verb, "PRO");
    EXPECT_EQ(h.game->command.ObjectName,
              "\x9F"
              "ERV");
}

TEST_F(DispatchFixture, EndAndExitStopTheLoopWithoutARefusal) {
    for (const char* line : {"end", "EXIT", "eNd"}) {
        DrawPromptPanel(h.Screen(), h.game->display.texts);
        EXPECT_FALSE(Command(line)) << line;
        EXPECT_FALSE(Refused()) << line;
    }
}

TEST_F(DispatchFixture, UnknownLinesAreRefusedUnlessTheLocationKnowsTheVerb) {
    // Blanks and tabs in front of the line and between its words count for
    // one blank: a tab is typed as a blank.
    h.console.Type("seb  lano").Extended(scan::kHome).Type(" ").Key('\t').Type("\r");
    EXPECT_TRUE(RunMainLoopTurn(*h.game));
    EXPECT_FALSE(Refused());
    EXPECT_EQ(h.game->command.Verb, "SEB");
    EXPECT_EQ(h.game->command.ObjectName, "LANO");

    h.console.Key('q').Key(27);  // Escape empties the line
    RunMainLoopTurn(*h.game);
    EXPECT_TRUE(Refused());
    EXPECT_EQ(h.game->command.Verb, "");

    record.locationKnowsVerb = true;
    Command("tanc");
    EXPECT_FALSE(Refused());
}

// A line that would be refused is run once more in the engine's words:
// after the location's verbs have had it as typed, and only then.
TEST_F(DispatchFixture, ARefusedLineRunsAgainInTheEnginesWords) {
    struct Case {
        std::string line;
        bool locationKnowsVerb;
        std::string verb, objectName;
        Calls calls;
    } cases[] = {
        {"seber lano",
         false,
         "SEB",
         "LANO",
         {"TryLocationVerb", "ResolveObject take", "TakeItem(7) take", "TryLocationVerb take"}},
        {"podívej se na lano",
         false,
         "PRO",
         "LANO",
         {"TryLocationVerb", "ResolveObject examine", "ExamineObject(7) examine",
          "TryLocationVerb examine"}},
        {"jdi na sever", false, "S", "", {"TryLocationVerb", "MoveHero(1)"}},
        {"jih", false, "J", "", {"TryLocationVerb", "MoveHero(2)"}},
        {"ulož",
         false,
         "SAVE",
         "",
         {"TryLocationVerb", "TryLocationVerb", "FlushLocationAndHero", "SavePosition"}},
        // The location's own verb comes first.
        {"seber lano", true, "SEBER", "LANO", {"TryLocationVerb"}},
    };
    for (const Case& c : cases) {
        record.calls.clear();
        record.locationKnowsVerb = c.locationKnowsVerb;
        DrawPromptPanel(h.Screen(), h.game->display.texts);
        EXPECT_TRUE(Command(Utf8ToCp852(c.line))) << c.line;
        EXPECT_EQ(h.game->command.Verb, c.verb) << c.line;
        EXPECT_EQ(h.game->command.ObjectName, c.objectName) << c.line;
        EXPECT_EQ(record.calls, c.calls) << c.line;
        EXPECT_FALSE(Refused()) << c.line;
    }
    // A line of neither words stays refused, its words as typed.
    record.locationKnowsVerb = false;
    DrawPromptPanel(h.Screen(), h.game->display.texts);
    Command("seznam lana");
    EXPECT_TRUE(Refused());
    EXPECT_EQ(h.game->command.Verb, "SEZNAM");
    // "konec" ends the game as END does.
    EXPECT_FALSE(Command("konec"));
}

TEST_F(DispatchFixture, ALocationsOwnVerbZpetComesBeforeTheTakeBack) {
    record.locationKnowsVerb = true;
    for (const char* line : {"zp\xD8t", "zpet"}) {
        record.calls.clear();
        Command(line);
        EXPECT_EQ(record.calls, Calls{"TryLocationVerb"}) << line;  // and no TakeBack
    }
}

TEST_F(DispatchFixture, TheNextKeyErasesTheRefusal) {
    Command("xyz");
    ASSERT_TRUE(Refused());
    h.console.Extended(scan::kUp);
    RunMainLoopTurn(*h.game);
    EXPECT_FALSE(Refused());
    // The prompt mark survives the erasing; typed text starts right after it, at column 3 of the
    // same row.
    EXPECT_EQ(h.Text(1, 43, 2), ">>");
}

TEST_F(DispatchFixture, RepeatShowsTheLastCommandAndRunsItUnchanged) {
    Command("seb lano");
    record.calls.clear();
    // F4, then the player edits the shown line and leaves with Escape.
    h.console.Extended(scan::kF4).Type("xx").Key(27);
    EXPECT_TRUE(RunMainLoopTurn(*h.game));
    // The screen keeps the edited line although the command that runs is the stored one, without
    // the "xx".
    EXPECT_EQ(h.Text(3, 43, 10), "seb lanoxx");
    EXPECT_EQ(record.calls,
              (Calls{"ResolveObject take", "TakeItem(7) take", "TryLocationVerb take"}));
    EXPECT_EQ(h.game->command.Verb, "SEB");
    EXPECT_EQ(h.game->command.ObjectName, "LANO");
    EXPECT_FALSE(h.game->command.RepeatRequested);
}

TEST_F(DispatchFixture, RepeatRunsAChangedLineLeftWithEnter) {
    const Calls stored{"ResolveObject examine", "ExamineObject(7) examine",
                       "TryLocationVerb examine"};
    struct Case {
        const char* name;
        std::function<void(ScriptedConsole&)> keys;
        std::string verb, objectName;
        Calls calls;
    } cases[] = {
        {"unchanged", [](ScriptedConsole& c) { c.Key('\r'); }, "PRO", "SOVA", stored},
        {"the cursor moved only",
         [](ScriptedConsole& c) { c.Extended(scan::kHome).Extended(scan::kRight).Key('\r'); },
         "PRO", "SOVA", stored},
        {"changed and changed back", [](ScriptedConsole& c) { c.Type("x").Key(8).Key('\r'); },
         "PRO", "SOVA", stored},
        {"changed, then Escape",
         [](ScriptedConsole& c) { c.Key(8).Key(8).Key(8).Key(8).Type("lam").Key(27); }, "PRO",
         "SOVA", stored},
        {"changed and Enter",
         [](ScriptedConsole& c) { c.Key(8).Key(8).Key(8).Key(8).Type("lam").Key('\r'); }, "PRO",
         "LAM", stored},
        {"another verb",
         [](ScriptedConsole& c) {
             c.Extended(scan::kHome).Extended(scan::kRight).Extended(scan::kDelete);
             c.Extended(scan::kDelete).Type("ou");
             c.Key('\r');
         },
         "POU", "SOVA", Calls{"ResolveObject use", "UseItem(7) use", "TryLocationVerb use"}},
        {"emptied and Enter",
         [](ScriptedConsole& c) {
             for (int i = 0; i < 8; ++i) c.Key(8);
             c.Key('\r');
         },
         "", "", Calls{}},
    };
    for (const Case& c : cases) {
        Command("pro sova");
        record.calls.clear();
        h.console.Extended(scan::kF4);
        c.keys(h.console);
        EXPECT_TRUE(RunMainLoopTurn(*h.game)) << c.name;
        EXPECT_EQ(h.game->command.Verb, c.verb) << c.name;
        EXPECT_EQ(h.game->command.ObjectName, c.objectName) << c.name;
        EXPECT_EQ(record.calls, c.calls) << c.name;
        EXPECT_EQ(Refused(), c.verb.empty()) << c.name;
        EXPECT_FALSE(h.game->command.RepeatRequested) << c.name;
        DrawPromptPanel(h.Screen(), h.game->display.texts);
    }
}

// With no command stored, F4 and Enter leave an empty verb, which is refused like an empty line.
TEST_F(DispatchFixture, RepeatBeforeAnyCommandIsRefused) {
    h.console.Extended(scan::kF4).Key('\r');
    RunMainLoopTurn(*h.game);
    EXPECT_TRUE(Refused());
}

TEST_F(DispatchFixture, TheRefusalIsAPromptOfTheTranscript) {
    testing::RecordingTranscript transcript;
    h.game->display.transcript = &transcript;
    Command("xyz");
    Command("o");
    EXPECT_EQ(transcript.entries,
              (Calls{"prompt: " + std::string(TodaysText(EngineText::kRefusal))}));
}

}  // namespace
}  // namespace vartomel

// The keys a player typed, written down by KeyRecording, answer the same
// waits when KeyFeed replays them, and a wait for any key that a changed
// world adds or drops is passed with Enter while the commands still go to
// the prompts.

#include "player/key_recording.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "player/key_feed.hpp"

namespace vartomel {
namespace {

constexpr KeyPress kEnter{13, 0};
constexpr KeyPress kEsc{27, 0};
constexpr KeyPress kF1{0, scan::kF1};
constexpr KeyPress Char(char c) {
    return {static_cast<std::uint8_t>(c), 0};
}

struct Wait {
    bool anyKey;
    KeyPress key;
};

// The keys the feed answers the waits with, until it has none.
std::vector<KeyPress> Replayed(const std::vector<ScriptLine>& script,
                               const std::vector<bool>& anyKeyWaits) {
    KeyFeed feed(script);
    std::vector<KeyPress> keys;
    for (const bool anyKey : anyKeyWaits) {
        const std::optional<KeyFeed::Answer> answer = feed.Next(anyKey, false);
        if (!answer) break;
        keys.push_back(answer->key);
    }
    return keys;
}

// The logo and the intro, a command with a pause after it, the help left
// with Esc, a pause answered with a letter, and a command half typed.
const std::vector<Wait> kPlayed = {
    {true, kEnter},  {true, kEnter}, {false, Char('s')}, {false, kEnter},
    {true, kEnter},  {false, kF1},   {true, kEsc},       {false, Char('j')},
    {false, kEnter}, {true, kEnter}, {true, Char('x')},  {false, Char('v')},
};

TEST(KeyRecording, ItsScriptAnswersTheSameWaitsWithTheSameKeysAndEndsWhereThePlayerWas) {
    KeyRecording recording;
    std::vector<bool> waits;
    std::vector<KeyPress> typed;
    for (const Wait& wait : kPlayed) {
        recording.Note(wait.anyKey, wait.key);
        waits.push_back(wait.anyKey);
        typed.push_back(wait.key);
    }
    EXPECT_EQ(recording.Keys(), kPlayed.size());
    waits.push_back(false);  // the prompt the player is at: the feed has nothing for it
    EXPECT_EQ(Replayed(recording.Script(), waits), typed);
    EXPECT_EQ(recording.Script().front().text, "s");
}

TEST(KeyRecording, APauseAddedOrDroppedIsPassedWithEnterAndTheCommandsGoToThePrompts) {
    KeyRecording recording;
    for (const Wait& wait : {Wait{true, kEnter}, Wait{false, Char('s')}, Wait{false, kEnter},
                             Wait{true, kEnter}, Wait{false, Char('j')}, Wait{false, kEnter}})
        recording.Note(wait.anyKey, wait.key);
    const std::vector<KeyPress> s = {Char('s'), kEnter}, j = {Char('j'), kEnter};
    const std::vector<std::pair<std::vector<bool>, std::vector<KeyPress>>> cases = {
        // Two pauses before the first prompt, none after the command.
        {{true, true, false, false, false, false, false}, {kEnter, kEnter, s[0], s[1], j[0], j[1]}},
        // The pause after the command kept, one more before the next prompt.
        {{true, false, false, true, true, false, false, false},
         {kEnter, s[0], s[1], kEnter, kEnter, j[0], j[1]}},
    };
    for (const auto& [waits, keys] : cases) EXPECT_EQ(Replayed(recording.Script(), waits), keys);
}

TEST(KeyFeed, AtTheEndTheHeadlessPlayerAnswersPausesWithEnterAndAReplayHandsThemOver) {
    KeyFeed headless({}), replay({});
    EXPECT_EQ(headless.Next(true, true)->key, kEnter);
    EXPECT_FALSE(headless.Next(false, true));
    EXPECT_FALSE(replay.Next(true, false));
}

}  // namespace
}  // namespace vartomel

// vartomel-world watch on a console of the test's: a saved change that
// builds restarts the game at the same point with the new text, one that
// does not build is said on the last row while the game plays on, a first
// build that fails is waited on until a fix, and without a terminal watch
// says so. Nothing waits on time: the console's waits end at once, and each
// run has a bounded number of them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include "platform/cp852.hpp"
#include "player/key_feed.hpp"
#include "tests/support/source_folder.hpp"
#include "tool/watched_game.hpp"

namespace vartomel {
namespace {

using testing::WriteText;

std::string World(const std::string& hall) {
    return "intro: Start.\n"
           "ending: Konec.\n"
           "locations:\n"
           "  room: {description: Pokoj., exits: {north: hall}}\n"
           "  hall: {description: " +
           hall + ", exits: {south: room, north: out}}\n";
}

// What the player saw: the screen at every wait, and the closing lines.
struct Seen {
    std::vector<std::string> screens;
    int finished = 0;
};

// The player at the console: a key script typed as the headless player
// types it, and between the scripts an edit of the source, after which the
// wait times out (the watch then looks at the source). The screen is kept
// at every wait; the waits are bounded, so a run that does not end fails.
class PlayerConsole final : public Console {
  public:
    struct Turn {
        std::string keys;              // a key script
        std::function<void()> edit{};  // then this, and a timeout
    };
    PlayerConsole(std::vector<Turn> turns, Seen& seen) : seen_(seen), turns_(std::move(turns)) {}

    void Present(const ScreenImage& image) override {
        cells_ = image.cells;
        cursorVisible_ = image.cursorVisible;
    }
    KeyEvent WaitKey(int) override {
        seen_.screens.push_back(Text());
        if (seen_.screens.size() > 2000) return {KeyEvent::Kind::kQuit, {}};
        for (;;) {
            if (feed_)
                if (const auto answer = feed_->Next(!cursorVisible_, false))
                    return {KeyEvent::Kind::kKey, answer->key};
            if (editPending_) {
                editPending_();
                editPending_ = nullptr;
                return {KeyEvent::Kind::kTimeout, {}};
            }
            if (next_ == turns_.size()) return {KeyEvent::Kind::kQuit, {}};
            const Turn& turn = turns_[next_++];
            feed_.emplace(ParseKeyScript(turn.keys));
            editPending_ = turn.edit;
        }
    }
    void Finish(const std::vector<std::string>&) override { ++seen_.finished; }

    std::string Text() const {
        std::string text;
        for (int i = 0; i < kScreenCells; ++i) {
            AppendUtf8(text, Cp852Glyph(cells_[static_cast<std::size_t>(i)].character));
            if (i % kScreenColumns == kScreenColumns - 1) text += '\n';
        }
        return text;
    }
    static std::string LastRow(const std::string& screen) {
        const std::size_t end = screen.rfind('\n', screen.size() - 2);
        return screen.substr(end + 1);
    }

  private:
    Seen& seen_;
    std::vector<Turn> turns_;
    std::size_t next_ = 0;
    std::optional<KeyFeed> feed_;
    std::function<void()> editPending_;
    ScreenCells cells_{};
    bool cursorVisible_ = false;
};

struct WatchFixture : ::testing::Test {
    int Watch(std::vector<PlayerConsole::Turn> turns, std::function<bool()> pause = nullptr) {
        seen = {};
        auto made = std::make_unique<PlayerConsole>(std::move(turns), seen);
        WatchSetup setup{source.Source().string(), nullptr, &time, std::move(pause)};
        setup.console = [&made] { return std::move(made); };
        if (!setup.pause)
            setup.pause = [] {
                ADD_FAILURE() << "the watch waited for a fix";
                return false;
            };
        return WatchSource(setup, out, err);
    }
    void Save(const std::string& world) { WriteText(source.Source() / "world.yaml", world); }
    bool Shown(const std::string& text) const {
        return std::any_of(seen.screens.begin(), seen.screens.end(),
                           [&](const std::string& s) { return s.find(text) != std::string::npos; });
    }

    testing::SourceFolder source{World("Chodba.")};
    FakeTimeSource time{TimeOfDay{12, 0, 0, 0}};
    Seen seen;
    std::ostringstream out, err;
};

TEST_F(WatchFixture, ASavedChangeRestartsTheGameAtTheSamePointWithTheNewText) {
    const int code = Watch({{"s\n", [&] { Save(World("Dlouhá chodba.")); }}});
    EXPECT_EQ(code, 0) << err.str();
    ASSERT_FALSE(seen.screens.empty());
    // At the last wait, the hall of the new world, reached by the command
    // replayed, and the last row says so.
    const std::string last = seen.screens.back();
    EXPECT_NE(last.find("Dlouhá chodba."), std::string::npos) << last;
    EXPECT_NE(PlayerConsole::LastRow(last).find("rebuilt " + source.Source().string() +
                                                "; 4 keys replayed"),
              std::string::npos)
        << last;
    EXPECT_EQ(seen.finished, 1);
    EXPECT_EQ(out.str(), "watch: 2 builds, 1 restart\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(WatchFixture, ASourceThatDoesNotBuildIsSaidAndTheGamePlaysOnUntilAFixBuilds) {
    const std::string broken = World("Chodba.") + "items: [\n";
    const int code = Watch({{"s\n", [&] { Save(broken); }},
                            {"j\n", [&] { Save(World("Jiná chodba.")); }},
                            {"s\n", [&] { Save(broken); }}});
    EXPECT_EQ(code, 0);
    // The game played on: the command after the failed build went south.
    EXPECT_TRUE(Shown("Pokoj.")) << seen.screens.back();
    bool said = false;
    for (const std::string& screen : seen.screens)
        said =
            said || PlayerConsole::LastRow(screen).starts_with(
                        " the source does not build: " + source.Source().string() + "/world.yaml:");
    EXPECT_TRUE(said);
    // The fix restarted it where the player was, after both commands, in the hall again.
    EXPECT_TRUE(Shown("Jiná chodba."));
    EXPECT_EQ(out.str(), "watch: 4 builds, 1 restart\n");
    // The source was broken at the end: its errors are printed after the game.
    EXPECT_NE(err.str().find("world.yaml:"), std::string::npos) << err.str();
    EXPECT_EQ(seen.finished, 1);
}

TEST_F(WatchFixture, AFirstBuildThatFailsIsWaitedOnUntilAFixOrTheEnd) {
    Save(World("Chodba.") + "items: [\n");
    int pauses = 0;
    // Ctrl-C while waiting: the watch ends with the errors said.
    EXPECT_EQ(Watch({}, [&] { return ++pauses < 3; }), 2);
    EXPECT_EQ(pauses, 3);
    EXPECT_EQ(seen.screens.size(), 0u);
    EXPECT_NE(err.str().find("world.yaml:"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("for a change that builds (Ctrl-C ends)"), std::string::npos);

    err.str({});
    pauses = 0;
    EXPECT_EQ(Watch({{"s\n"}},
                    [&] {
                        if (++pauses == 2) Save(World("Chodba."));
                        return pauses < 5;
                    }),
              0)
        << err.str();
    EXPECT_EQ(pauses, 2);
    EXPECT_TRUE(Shown("Chodba."));
}

TEST(WatchVerb, WithoutATerminalItSaysSo) {
    testing::SourceFolder source{World("Chodba.")};
    const testing::ToolResult result = testing::RunTool({"watch", source.Source().string()});
    EXPECT_EQ(result.code, 2);
    EXPECT_NE(result.err.find("vartomel-world: watch plays the game on a terminal: "),
              std::string::npos)
        << result.err;
}

}  // namespace
}  // namespace vartomel

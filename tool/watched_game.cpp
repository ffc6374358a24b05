#include "tool/watched_game.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "game/startup.hpp"
#include "platform/cp852.hpp"
#include "platform/scratch_folder.hpp"
#include "player/key_feed.hpp"
#include "player/key_recording.hpp"
#include "source/source_reader.hpp"
#include "tool/source_verbs.hpp"
#include "tool/tool_verb.hpp"
#include "tool/verb_arguments.hpp"
#include "tool/verb_support.hpp"

namespace vartomel {

namespace {

namespace fs = std::filesystem;

// More waits than any replay needs: a world that keeps asking for keys
// without end is handed to the player after this many.
constexpr std::size_t kMostReplayedWaits = 100'000;
// The colours of the last row's notes: white on red, white on blue.
constexpr std::uint8_t kErrorColours = 0x4F;
constexpr std::uint8_t kNoteColours = 0x1F;

// What the source's files were at the last look: each one's size, time and
// file (an editor that saves by renaming makes a new one), or none.
using SourceLook = std::vector<std::tuple<bool, std::uintmax_t, fs::file_time_type, fs::path>>;

SourceLook LookAt(const std::string& source) {
    SourceLook look;
    for (const char* name : {kWorldSourceFile, kHelpSourceFile, kLogoSourceFile}) {
        const fs::path path = fs::path(source) / name;
        std::error_code error;
        const std::uintmax_t size = fs::file_size(path, error);
        if (error) {
            look.emplace_back(false, 0, fs::file_time_type{}, fs::path{});
            continue;
        }
        const fs::file_time_type time = fs::last_write_time(path, error);
        look.emplace_back(true, size, time, fs::canonical(path, error));
    }
    return look;
}

// The builds of the source, each into a folder of its own in the scratch
// folder: the one the game plays and the next one, which takes its place
// once the game on it has ended.
class SourceBuilds {
  public:
    SourceBuilds(std::string source, std::string scratch)
        : source_(std::move(source)), scratch_(std::move(scratch)), look_(LookAt(source_)) {}

    // Whether a source file changed since the last look.
    bool Changed() {
        SourceLook now = LookAt(source_);
        if (now == look_) return false;
        look_ = std::move(now);
        return true;
    }

    // Builds the source as it is now; true when it built (the world is
    // next), else the build's errors are kept.
    bool Build() {
        const std::string folder = scratch_ + "world-" + std::to_string(++builds_);
        std::ostringstream said, errors;
        const std::string arguments[] = {"-o", folder, std::string(kEndOfOptions), source_};
        const bool built =
            kBuildVerb.run(std::span<const std::string>(arguments), said, errors) == kToolDone;
        if (!built) {
            errors_ = errors.str();
            std::error_code ignored;
            fs::remove_all(folder, ignored);
            return false;
        }
        errors_.clear();
        if (next_) {
            std::error_code ignored;
            fs::remove_all(*next_, ignored);
        }
        next_ = folder;
        return true;
    }

    // The next world becomes the one played; the one before is removed.
    void Advance() {
        if (!next_) return;
        if (!current_.empty()) {
            std::error_code ignored;
            fs::remove_all(current_, ignored);
        }
        current_ = WithSeparator(*next_);
        next_.reset();
    }

    const std::string& Current() const { return current_; }
    // The errors of the last build, when it failed.
    const std::string& Errors() const { return errors_; }
    int Count() const { return builds_; }

  private:
    std::string source_, scratch_;
    SourceLook look_;
    std::string current_;
    std::optional<std::string> next_;
    std::string errors_;
    int builds_ = 0;
};

// The console of one game of the watch, in front of the real one: it
// replays the keys typed so far without showing the frames, then hands the
// waits to the player and writes down the keys typed, and looks at the
// source between the slices of each wait.
class WatchedConsole final : public Console {
  public:
    WatchedConsole(Console& player, KeyRecording& recording, SourceBuilds& builds, std::string note)
        : player_(player),
          recording_(recording),
          builds_(builds),
          feed_(recording.Script()),
          replaying_(recording.Keys() > 0),
          note_(std::move(note)) {}

    void Present(const ScreenImage& image) override {
        cells_ = image.cells;
        cursorColumn_ = image.cursorColumn;
        cursorRow_ = image.cursorRow;
        cursorVisible_ = image.cursorVisible;
        ticking_ = image.ticking;
        if (!replaying_) Show(image.scroll);
    }

    KeyEvent WaitKey(int timeoutMs) override {
        if (replaying_) {
            const bool anyKey = !cursorVisible_;
            if (++replayed_ <= kMostReplayedWaits)
                if (const auto answer = feed_.Next(anyKey, false))
                    return {KeyEvent::Kind::kKey, answer->key};
            replaying_ = false;
            Show({});
        }
        for (int left = timeoutMs;;) {
            const int slice = left < 0 ? kWatchLookMs : std::min(left, kWatchLookMs);
            const KeyEvent event = player_.WaitKey(slice);
            if (event.kind == KeyEvent::Kind::kKey) {
                recording_.Note(!cursorVisible_, event.key);
                if (!note_.empty() && noteColours_ == kNoteColours) SetNote("", 0);
                return event;
            }
            if (event.kind == KeyEvent::Kind::kQuit) return event;
            if (builds_.Changed()) {
                if (builds_.Build()) {
                    restarting_ = true;
                    return {KeyEvent::Kind::kQuit, {}};
                }
                SetNote("the source does not build: " + FirstLine(builds_.Errors()), kErrorColours);
            }
            if (left >= 0 && (left -= slice) <= 0) return event;
        }
    }

    void Finish(const std::vector<std::string>& closingLines) override {
        if (!restarting_) player_.Finish(closingLines);
    }

    // The game was ended for a new world.
    bool Restarting() const { return restarting_; }

  private:
    static std::string FirstLine(const std::string& text) {
        return text.substr(0, text.find('\n'));
    }

    void SetNote(std::string note, std::uint8_t colours) {
        note_ = std::move(note);
        noteColours_ = colours;
        Show({});
    }

    // The last frame, with the note on its last row.
    void Show(RowScroll scroll) {
        ScreenCells shown = cells_;
        if (!note_.empty()) {
            const std::string text = " " + Utf8ToCp852(note_);
            for (int column = 0; column < kScreenColumns; ++column) {
                const auto at =
                    static_cast<std::size_t>((kScreenRows - 1) * kScreenColumns + column);
                const auto index = static_cast<std::size_t>(column);
                shown[at] = {static_cast<std::uint8_t>(index < text.size() ? text[index] : ' '),
                             noteColours_};
            }
            // The row changed under the scroll the game meant.
            scroll = {};
        }
        player_.Present(
            ScreenImage{shown, cursorColumn_, cursorRow_, cursorVisible_, scroll, ticking_});
    }

    Console& player_;
    KeyRecording& recording_;
    SourceBuilds& builds_;
    KeyFeed feed_;
    bool replaying_;
    std::size_t replayed_ = 0;
    bool restarting_ = false;
    std::string note_;
    std::uint8_t noteColours_ = kNoteColours;
    ScreenCells cells_{};
    int cursorColumn_ = 1, cursorRow_ = 1;
    bool cursorVisible_ = false;
    CellPlace ticking_{};
};

}  // namespace

int WatchSource(const WatchSetup& setup, std::ostream& out, std::ostream& err) {
    const ScratchFolder scratch("watch", "the game");
    SourceBuilds builds(setup.source, scratch.Dir());
    while (!builds.Build()) {
        err << builds.Errors() << "vartomel-world: watching " << setup.source
            << " for a change that builds (Ctrl-C ends)\n";
        err.flush();
        do {
            if (!setup.pause()) return kToolErrors;
        } while (!builds.Changed());
    }
    builds.Advance();
    std::unique_ptr<Console> player;
    try {
        player = setup.console();
    } catch (const std::runtime_error& refused) {
        err << "vartomel-world: watch plays the game on a terminal: " << refused.what() << "\n";
        return kToolErrors;
    }
    KeyRecording recording;
    std::string note;
    int games = 0;
    for (;; ++games) {
        WatchedConsole console(*player, recording, builds, note);
        RunGame(console, *setup.time, builds.Current());
        if (!console.Restarting()) break;
        builds.Advance();
        note =
            "rebuilt " + setup.source + "; " + std::to_string(recording.Keys()) + " keys replayed";
    }
    // The terminal is given back before anything is printed.
    player.reset();
    if (!builds.Errors().empty()) err << builds.Errors();
    out << "watch: " << builds.Count() << (builds.Count() == 1 ? " build, " : " builds, ") << games
        << (games == 1 ? " restart" : " restarts") << "\n";
    return kToolDone;
}

}  // namespace vartomel

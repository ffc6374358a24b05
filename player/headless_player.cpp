#include "player/headless_player.hpp"

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <memory>

#include "game/default_handlers.hpp"
#include "game/startup.hpp"
#include "packing/shipped_files.hpp"
#include "platform/clock.hpp"
#include "platform/cp852.hpp"
#include "platform/file_system.hpp"
#include "platform/runtime_error.hpp"
#include "platform/scratch_folder.hpp"
#include "platform/screen_cells.hpp"
#include "player/key_feed.hpp"
#include "screen/transcript_writer.hpp"
#include "session/game.hpp"
#include "source/input_file.hpp"

namespace vartomel {

namespace {

// For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
// text is erased.
std::string WithoutTrailingBlanks(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Answers the game's key waits from the script, as described above
// (player/key_feed.hpp).
class HeadlessConsole final : public Console {
  public:
    HeadlessConsole(const std::vector<ScriptLine>& script, TranscriptWriter& transcript,
                    std::size_t mostWaits, const volatile std::sig_atomic_t* stop)
        : feed_(script), transcript_(transcript), mostWaits_(mostWaits), stop_(stop) {}

    void Present(const ScreenImage& image) override {
        cells_ = image.cells;
        cursorVisible_ = image.cursorVisible;
    }

    KeyEvent WaitKey(int) override {
        // The last screen the player was asked to answer: what the packing
        // of the save set shows at the end is not the game's.
        waitedCells_ = cells_;
        if (++waits_ > mostWaits_ || (stop_ != nullptr && *stop_ != 0))
            return {KeyEvent::Kind::kQuit, {}};
        const auto answer = feed_.Next(!cursorVisible_, true);
        if (!answer) return {KeyEvent::Kind::kQuit, {}};
        if (answer->begun != nullptr) transcript_.Command(answer->begun->text);
        return Key(answer->key);
    }

    void Finish(const std::vector<std::string>&) override {}

    std::string ScreenText() const {
        std::string text;
        for (int row = 0; row < kScreenRows; ++row) {
            std::string line;
            for (int column = 0; column < kScreenColumns; ++column) {
                const ScreenCell cell =
                    waitedCells_[static_cast<std::size_t>(row * kScreenColumns + column)];
                AppendUtf8(line, Cp852Glyph(cell.character));
            }
            // Every row ends in a newline, even one trimmed to nothing, so the number of lines
            // stays the same.
            text += WithoutTrailingBlanks(std::move(line)) + '\n';
        }
        return text;
    }

  private:
    static KeyEvent Key(KeyPress key) { return {KeyEvent::Kind::kKey, key}; }

    KeyFeed feed_;
    TranscriptWriter& transcript_;
    ScreenCells cells_{};
    // Kept apart from cells_ because Present may be called again after the last wait; ScreenText
    // reads this copy.
    ScreenCells waitedCells_{};
    bool cursorVisible_ = false;
    std::size_t mostWaits_;
    const volatile std::sig_atomic_t* stop_;
    std::size_t waits_ = 0;
};

// The files a world ships with, and a saved position if there is one: the
// packed sets with their tables, the logo and the help.
void CopyWorld(const std::string& from, const std::string& to) {
    for (const Shipment shipment : {Shipment::kWorld, Shipment::kSavedPosition})
        for (const auto& [file, name] : ShippedFiles(shipment)) {
            const DataFileEntry& entry = EntryOf(file);
            if (!FileExists(from + name)) continue;
            // Only regular files of a size a world can have are taken: never a
            // FIFO that would hang the copy, nor a device without end.
            const std::uintmax_t mostBytes =
                entry.role == FileRole::kScreenText ? kMostScreenTextBytes
                : entry.role == FileRole::kRunTable ? kMostWorldRunTableBytes
                                                    : MostBytesOf(entry.file);
            RequireInputFile(from + name, mostBytes);
            CopyFileBytes(from + name, to + name);
        }
}

std::string AsDirectory(std::string dir) {
    // An empty name must become "." first, since back() needs a character: "" gives "./", "w"
    // gives "w/" and "w/" stays as it is.
    if (dir.empty()) dir = ".";
    if (dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace

HeadlessResult PlayHeadlessIn(const std::string& dataDir, const std::vector<ScriptLine>& script,
                              std::size_t mostWaits, const volatile std::sig_atomic_t* stop,
                              const StartPoint& start) {
    TranscriptWriter transcript;
    HeadlessConsole console(script, transcript, mostWaits, stop);
    FakeTimeSource time(TimeOfDay{12, 0, 0, 0});
    GameClock clock(time);
    const StartingHandlers starting(start);
    auto game = std::make_unique<Game>(console, clock,
                                       start.Given() ? starting.Table() : DefaultGameHandlers(),
                                       AsDirectory(dataDir));
    game->display.transcript = &transcript;
    HeadlessResult result;
    try {
        RunGame(*game);
    } catch (const RuntimeError& error) {
        result.errorNumber = error.Number();
        result.error = error.what();
    }
    result.transcript = transcript.Take();
    result.screen = console.ScreenText();
    result.endingReached = game->WorldEnded;
    return result;
}

HeadlessResult PlayHeadless(const std::string& worldDir, std::string_view script,
                            const volatile std::sig_atomic_t* stop, const StartPoint& start) {
    const std::vector<ScriptLine> lines = ParseKeyScript(script);
    const ScratchFolder scratch("play", "the game");
    CopyWorld(AsDirectory(worldDir), scratch.Dir());
    HeadlessResult result = PlayHeadlessIn(scratch.Dir(), lines, kMostHeadlessWaits, stop, start);
    result.error = scratch.WithoutFolder(result.error);
    return result;
}

}  // namespace vartomel

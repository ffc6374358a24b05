// vartomel in a web page: plays the world whose files the page put in the
// directory given as the first argument, on the page's console, and tells the
// page how it ended (the runtime error's message without that directory).
// With --transcript (the tests) it reports the transcript to the page as it
// grows, as the headless player writes it and the tests compare it (the
// lines the page types included, and the run's end), and runs on the
// headless player's fixed clock, so that its transcript can be compared with
// the headless player's.

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "game/default_handlers.hpp"
#include "game/startup.hpp"
#include "packing/data_file_table.hpp"
#include "packing/shipped_files.hpp"
#include "platform/clock.hpp"
#include "platform/runtime_error.hpp"
#include "platform/scratch_folder.hpp"
#include "screen/transcript_writer.hpp"
#include "session/game.hpp"
#include "web/page_saves.hpp"
#include "web/web_console.hpp"
#include "web/xterm_js_keys.hpp"

namespace vartomel {
namespace {

// clang-format off
EM_JS(void, PageTranscript, (const char* text), {
    if (Module.vartomelTranscript) Module.vartomelTranscript(UTF8ToString(text));
});

EM_JS(void, PageEnded, (int code, const char* message, int endingReached), {
    if (Module.vartomelEnded) Module.vartomelEnded(code, UTF8ToString(message), endingReached !== 0);
});
// clang-format on

// Hands each entry of the transcript to the page as it is written: the
// game's lines, the lines the page says it types, and the run's end; and
// the game's lines to the console's own observer too.
class PageTranscriptObserver final : public TranscriptObserver {
  public:
    explicit PageTranscriptObserver(TranscriptObserver& next) : next_(next) {}

    void MessageLine(std::string_view line) override {
        next_.MessageLine(line);
        writer_.MessageLine(line);
        Hand();
    }
    void Prompt(std::string_view text) override {
        next_.Prompt(text);
        writer_.Prompt(text);
        Hand();
    }
    void HelpLine(std::string_view line) override { next_.HelpLine(line); }
    void MoreToCome() override { next_.MoreToCome(); }
    void Command(const std::string& line) {
        writer_.Command(line);
        Hand();
    }
    void End(bool endingReached, int code, const std::string& message) {
        if (endingReached) writer_.Ending();
        if (code != 0) writer_.Stopped(message);
        Hand();
    }

  private:
    void Hand() { PageTranscript(writer_.Take().c_str()); }

    TranscriptObserver& next_;
    TranscriptWriter writer_;
};

// The transcript of the game in play with --transcript.
PageTranscriptObserver* pageTranscript = nullptr;

// The names of a shipment's files, one a line.
std::string Names(bool save) {
    std::string names;
    for (const ShippedFile& shipped :
         ShippedFiles(save ? Shipment::kSavedPosition : Shipment::kWorld))
        names += shipped.name + '\n';
    return names;
}

}  // namespace
}  // namespace vartomel

extern "C" {

// The files a world ships with, which the page puts in the game's directory
// before it starts: the packed world, its table, the logo and the help.
EMSCRIPTEN_KEEPALIVE const char* vartomel_world_files() {
    static const std::string names = vartomel::Names(false);
    return names.c_str();
}

// The packed save set with its table and the fingerprint of its world: what
// the page keeps for the next visit.
EMSCRIPTEN_KEEPALIVE const char* vartomel_save_files() {
    static const std::string names = vartomel::Names(true);
    return names.c_str();
}

// The bytes the page's emulator sends for the function key Fn (1 to 5),
// which the line view's buttons send as the screen's keys: UTF-8, empty for
// another n.
EMSCRIPTEN_KEEPALIVE const char* vartomel_function_key(int n) {
    static const std::array<std::string, 5> bytes = [] {
        constexpr std::array<std::uint8_t, 5> keys{vartomel::scan::kF1, vartomel::scan::kF2,
                                                   vartomel::scan::kF3, vartomel::scan::kF4,
                                                   vartomel::scan::kF5};
        std::array<std::string, 5> sent;
        for (std::size_t i = 0; i < keys.size(); ++i)
            sent[i] = vartomel::XtermJsBytes({0, keys[i]}).value_or("");
        return sent;
    }();
    return n >= 1 && n <= 5 ? bytes[static_cast<std::size_t>(n - 1)].c_str() : "";
}

// With --transcript: the page starts to type a line of its key script (UTF-8),
// which the transcript shows as the headless player's does.
EMSCRIPTEN_KEEPALIVE void vartomel_transcript_command(const char* line) {
    if (vartomel::pageTranscript != nullptr) vartomel::pageTranscript->Command(line);
}
}

int main(int argc, char** argv) {
    using namespace vartomel;
    std::string dataDir = argc > 1 ? argv[1] : "/world/";
    if (dataDir.empty() || dataDir.back() != '/') dataDir += '/';
    const bool transcript = argc > 2 && std::strcmp(argv[2], "--transcript") == 0;

    int code = 0;
    std::string message;
    bool endingReached = false;
    // The console outlives the game, so that the end's message reaches the
    // transcript after the game's last lines.
    WebConsole console;
    PageTranscriptObserver observer(console.Lines());
    if (transcript) pageTranscript = &observer;
    try {
        SystemTimeSource systemTime;
        FakeTimeSource fixedTime(TimeOfDay{12, 0, 0, 0});
        GameClock clock(transcript ? static_cast<TimeSource&>(fixedTime)
                                   : static_cast<TimeSource&>(systemTime));
        // A save lasts once the page has stored it.
        GameHandlers handlers = DefaultGameHandlers();
        handlers.savePosition = SaveOnPage;
        auto game = std::make_unique<Game>(console, clock, handlers, dataDir);
        game->display.transcript =
            transcript ? static_cast<TranscriptObserver*>(&observer) : &console.Lines();
        console.Lines().Follow(game->world, game->display.texts);
        try {
            code = RunGame(*game);
        } catch (...) {
            endingReached = game->WorldEnded;
            throw;
        }
        endingReached = game->WorldEnded;
    } catch (const RuntimeError& error) {
        code = error.Number();
        message = error.what();
    } catch (const std::bad_alloc&) {
        code = kHeapOverflow;
        message = std::string("runtime error ") + std::to_string(kHeapOverflow) + " (" +
                  RuntimeErrorName(kHeapOverflow) + ") in allocate";
    } catch (const std::exception& error) {
        code = 1;
        message = error.what();
    }
    message = WithoutFolderPath(std::move(message), dataDir);
    if (transcript) observer.End(endingReached, code, message);
    pageTranscript = nullptr;
    PageEnded(code, message.c_str(), endingReached ? 1 : 0);
    return code;
}

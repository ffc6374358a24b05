#include "web/web_console.hpp"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp852.hpp"
#include "web/xterm_js_controls.hpp"

namespace vartomel {

namespace {

// A module address reaches JavaScript as a signed 32-bit number: >>> 0 makes
// it the unsigned one it is, so that an address at or above 2 GiB works.
// clang-format off
EM_JS(void, PageShow, (const char* bytes, int size), {
    const at = bytes >>> 0;
    Module.vartomelPresent(HEAPU8.slice(at, at + size));
});

// The status of the wait (web/page_input.hpp: 0 the timeout, 1 text typed,
// 2 the player leaves); the text typed is written to memory the caller
// frees, its address to *textAddress.
// A line of the line view is status 3, even an empty one (Enter).
EM_ASYNC_JS(int, PageWaitInput, (int timeoutMs, int cursorVisible, std::uint32_t* textAddress), {
    const answer = await Module.vartomelWaitInput(timeoutMs, cursorVisible !== 0);
    if (answer === false) return 2;
    const line = typeof answer === "object" && answer !== null;
    const text = line ? String(answer.line) : answer;
    if (!line && (text === null || text === undefined || text === "")) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const memory = _malloc(size) >>> 0;
    if (memory !== 0) stringToUTF8(text, memory, size);
    HEAPU32[(textAddress >>> 0) / 4] = memory;
    return line ? 3 : 1;
});

EM_JS(int, PageInLineView, (), {
    return Module.vartomelLineView && Module.vartomelLineView() ? 1 : 0;
});

EM_JS(void, PageSaid, (const char* kind, const char* text), {
    if (Module.vartomelSaid) Module.vartomelSaid(UTF8ToString(kind), UTF8ToString(text));
});

EM_JS(void, PageSight, (const char* exits, const char* visible, const char* carried), {
    if (!Module.vartomelSight) return;
    const list = (names) => UTF8ToString(names).split("\n");
    const [visibleTitle, ...visibleNames] = list(visible);
    const [carriedTitle, ...carriedNames] = list(carried);
    Module.vartomelSight({
        exits: UTF8ToString(exits),
        visible: { title: visibleTitle, names: visibleNames.filter((name) => name !== "") },
        carried: { title: carriedTitle, names: carriedNames.filter((name) => name !== "") },
    });
});
// clang-format on

// The names a piece of the text is given on the page.
const char* KindName(Said said) {
    switch (said) {
        case Said::kStory:
            return "story";
        case Said::kPrompt:
            return "prompt";
        case Said::kSight:
            return "sight";
        case Said::kCommand:
            return "command";
    }
    return "story";
}

// A panel's title, then its names, one a line.
std::string OneALine(std::string_view title, const std::vector<std::string>& names) {
    std::string lines = Cp852ToUtf8(title) + '\n';
    for (const std::string& name : names) lines += name + '\n';
    return lines;
}

}  // namespace

WebConsole::WebConsole()
    : controls_(XtermJsControls()),
      renderer_(controls_, ColourModeOf(controls_), MakeGlyphTable(false)) {}

void WebConsole::Send(const std::string& bytes) {
    if (!bytes.empty()) PageShow(bytes.data(), static_cast<int>(bytes.size()));
}

void WebConsole::Present(const ScreenImage& image) {
    frame_.clear();
    if (!entered_) {
        frame_ = renderer_.EnterBytes();
        entered_ = true;
    }
    renderer_.Render(image, frame_);
    cursorVisible_ = image.cursorVisible;
    Send(frame_);
}

KeyEvent WebConsole::WaitKey(int timeoutMs) {
    // Keys of the screen come first; the Enter that ends a command on the
    // screen ends the line view's prompt too.
    if (const auto key = input_.Next()) {
        if (cursorVisible_ && key->character == 13) lines_.AnsweredOnScreen();
        HandLines();
        return {KeyEvent::Kind::kKey, *key};
    }
    // The waits for any key are the line view's to answer as the line mode
    // does (the logo is passed over) only while it is shown.
    const bool lineView = PageInLineView() != 0;
    if (const auto key = lines_.KeyWithoutLine(cursorVisible_, lineView)) {
        HandLines();
        return {KeyEvent::Kind::kKey, *key};
    }
    if (cursorVisible_) lines_.OpenPrompt();
    HandLines();
    std::uint32_t textAddress = 0;
    const int status = PageWaitInput(timeoutMs, cursorVisible_ ? 1 : 0, &textAddress);
    const PageWait wait = ReadPageWait(status, textAddress);
    if (wait.kind == KeyEvent::Kind::kQuit) return {KeyEvent::Kind::kQuit, {}};
    if (wait.kind == KeyEvent::Kind::kKey) {
        const std::unique_ptr<char, decltype(&std::free)> text(
            reinterpret_cast<char*>(static_cast<std::uintptr_t>(wait.textAddress)), &std::free);
        if (wait.line) {
            const KeyPress key = lines_.Answer(text.get(), false, cursorVisible_, true);
            HandLines();
            return {KeyEvent::Kind::kKey, key};
        }
        input_.Feed(text.get());
    }
    // Text that held no key of the game's (a character outside code page
    // 852) counts as the wait's end, as a timeout does: the caller asks again.
    if (const auto key = input_.Next()) {
        if (cursorVisible_ && key->character == 13) lines_.AnsweredOnScreen();
        HandLines();
        return {KeyEvent::Kind::kKey, *key};
    }
    return {KeyEvent::Kind::kTimeout, {}};
}

void WebConsole::HandLines() {
    bool newSight = false;
    for (const SaidText& piece : lines_.Take()) {
        newSight = newSight || piece.said == Said::kSight;
        PageSaid(KindName(piece.said), piece.text.c_str());
    }
    if (!newSight) return;
    const Sight sight = lines_.SightNow();
    PageSight(lines_.ExitsLine(sight).c_str(),
              OneALine(lines_.Title(EngineText::kVisibleTitle), sight.visible).c_str(),
              OneALine(lines_.Title(EngineText::kInventoryTitle), sight.carried).c_str());
}

void WebConsole::Finish(const std::vector<std::string>& closingLines) {
    std::string out;
    if (entered_) out = controls_.attributesOff + controls_.clearScreen + renderer_.LeaveBytes();
    entered_ = false;
    for (const std::string& line : closingLines) out += Cp852ToUtf8(line) + "\r\n";
    Send(out);
    lines_.ClosingLines(closingLines);
    HandLines();
}

}  // namespace vartomel

#include "web/web_console.hpp"

#include <emscripten.h>

#include <cstdlib>

#include "platform/cp852.hpp"
#include "web/xterm_js_controls.hpp"

namespace vartomel {

namespace {

// clang-format off
EM_JS(void, PageShow, (const char* bytes, int size), {
    Module.vartomelPresent(HEAPU8.slice(bytes, bytes + size));
});

// The text typed, in memory the caller frees; 0 on the timeout, -1 when the
// player leaves.
EM_ASYNC_JS(int, PageWaitInput, (int timeoutMs, int cursorVisible), {
    const text = await Module.vartomelWaitInput(timeoutMs, cursorVisible !== 0);
    if (text === false) return -1;
    if (text === null || text === undefined || text === "") return 0;
    const size = lengthBytesUTF8(text) + 1;
    const memory = _malloc(size);
    stringToUTF8(text, memory, size);
    return memory;
});
// clang-format on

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
    if (const auto key = input_.Next()) return {KeyEvent::Kind::kKey, *key};
    const int text = PageWaitInput(timeoutMs, cursorVisible_ ? 1 : 0);
    if (text < 0) return {KeyEvent::Kind::kQuit, {}};
    if (text > 0) {
        char* bytes = reinterpret_cast<char*>(static_cast<std::uintptr_t>(text));
        input_.Feed(bytes);
        std::free(bytes);
    }
    // Text that held no key of the game's (a character outside code page
    // 852) counts as the wait's end, as a timeout does: the caller asks again.
    if (const auto key = input_.Next()) return {KeyEvent::Kind::kKey, *key};
    return {KeyEvent::Kind::kTimeout, {}};
}

void WebConsole::Finish(const std::vector<std::string>& closingLines) {
    std::string out;
    if (entered_) out = controls_.attributesOff + controls_.clearScreen + renderer_.LeaveBytes();
    entered_ = false;
    for (const std::string& line : closingLines) out += Cp852ToUtf8(line) + "\r\n";
    Send(out);
}

}  // namespace vartomel

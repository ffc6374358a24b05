#include "web/web_console.hpp"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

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
EM_ASYNC_JS(int, PageWaitInput, (int timeoutMs, int cursorVisible, std::uint32_t* textAddress), {
    const text = await Module.vartomelWaitInput(timeoutMs, cursorVisible !== 0);
    if (text === false) return 2;
    if (text === null || text === undefined || text === "") return 0;
    const size = lengthBytesUTF8(text) + 1;
    const memory = _malloc(size) >>> 0;
    if (memory !== 0) stringToUTF8(text, memory, size);
    HEAPU32[(textAddress >>> 0) / 4] = memory;
    return 1;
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
    std::uint32_t textAddress = 0;
    const int status = PageWaitInput(timeoutMs, cursorVisible_ ? 1 : 0, &textAddress);
    const PageWait wait = ReadPageWait(status, textAddress);
    if (wait.kind == KeyEvent::Kind::kQuit) return {KeyEvent::Kind::kQuit, {}};
    if (wait.kind == KeyEvent::Kind::kKey) {
        const std::unique_ptr<char, decltype(&std::free)> text(
            reinterpret_cast<char*>(static_cast<std::uintptr_t>(wait.textAddress)), &std::free);
        input_.Feed(text.get());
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

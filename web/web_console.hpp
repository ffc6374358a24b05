#pragma once
// The console of the web page: the game's screen drawn by the terminal
// renderer into the bytes the terminal game would send, which the page's
// emulator (xterm.js) shows, and the page's keys decoded by the terminal's
// key decoder. The key wait awaits the page (emscripten's Asyncify), with the
// clock's timeout.
//
// What the page supplies (web/page/vartomel-page.js, or the node test
// driver), on the module object:
//   vartomelPresent(bytes)                 shows a frame's bytes (Uint8Array)
//   vartomelWaitInput(timeoutMs, cursor)   a promise of the text typed (a
//                                          string), null on the timeout, or
//                                          false when the player leaves

#include <string>
#include <vector>

#include "platform/console.hpp"
#include "terminal/terminal_output.hpp"
#include "web/page_input.hpp"

namespace vartomel {

class WebConsole final : public Console {
  public:
    WebConsole();

    void Present(const ScreenImage& image) override;
    KeyEvent WaitKey(int timeoutMs) override;
    void Finish(const std::vector<std::string>& closingLines) override;

  private:
    void Send(const std::string& bytes);

    TerminalControls controls_;
    TerminalRenderer renderer_;
    PageInput input_;
    bool entered_ = false;
    bool cursorVisible_ = false;
    std::string frame_;
};

}  // namespace vartomel

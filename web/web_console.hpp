#pragma once
// The console of the web page: the game's screen drawn by the terminal
// renderer into the bytes the terminal game would send, which the page's
// emulator (xterm.js) shows, and the page's keys decoded by the terminal's
// key decoder. The key wait awaits the page (emscripten's Asyncify), with the
// clock's timeout.
//
// The game as lines of text (LineText, the game's transcript observer on
// the page) goes to the page as it is said, for the line view and the
// screen-reader region; in the line view the page answers the waits with
// lines, which LineText types as the line mode does.
//
// What the page supplies (web/page/vartomel-page.js, or the node test
// driver), on the module object:
//   vartomelPresent(bytes)                 shows a frame's bytes (Uint8Array)
//   vartomelWaitInput(timeoutMs, cursor)   a promise of the text typed (a
//                                          string of keys, or { line } in
//                                          the line view), null on the
//                                          timeout, or false when the
//                                          player leaves
// and, where it shows the lines (each optional):
//   vartomelLineView()                     true while the line view is shown
//   vartomelSaid(kind, text)               a piece of the text said (kind:
//                                          "story", "prompt", "sight",
//                                          "command"; see line_text.hpp)
//   vartomelSight({ exits, visible, carried })  at each command prompt:
//                                          the exits' line ("Můžež jít na:
//                                          Z"), and of the two item panels
//                                          { title, names }

#include <string>
#include <vector>

#include "line_text/line_text.hpp"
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

    // What the game says, which the page is handed: the game's transcript
    // observer.
    LineText& Lines() { return lines_; }

  private:
    void Send(const std::string& bytes);
    // Hands the page what was said since the last time.
    void HandLines();

    TerminalControls controls_;
    TerminalRenderer renderer_;
    PageInput input_;
    LineText lines_;
    bool entered_ = false;
    bool cursorVisible_ = false;
    std::string frame_;
};

}  // namespace vartomel

#pragma once
// The control strings of the terminal the web page emulates (xterm.js, which
// follows xterm), as plain data: the page has no terminfo, and the renderer
// needs none. The native tests check the table with the same emulator tests
// as the terminal descriptions.

#include "terminal/terminal_output.hpp"

namespace vartomel {

TerminalControls XtermJsControls();

}  // namespace vartomel

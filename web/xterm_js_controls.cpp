#include "web/xterm_js_controls.hpp"

#include "terminal/key_codes.hpp"

namespace vartomel {

TerminalControls XtermJsControls() {
    TerminalControls c;
    c.cursorAddress = "\033[%i%p1%d;%p2%dH";
    c.columnAddress = "\033[%i%p1%dG";
    c.rowAddress = "\033[%i%p1%dd";
    c.cursorHome = "\033[H";
    c.carriageReturn = "\r";
    c.cursorLeft = "\b";
    c.cursorRight = "\033[C";
    c.cursorUp = "\033[A";
    c.cursorLeftBy = "\033[%p1%dD";
    c.cursorRightBy = "\033[%p1%dC";
    c.cursorUpBy = "\033[%p1%dA";
    c.cursorDownBy = "\033[%p1%dB";
    c.saveCursor = "\0337";
    c.restoreCursor = "\0338";
    c.scrollRegion = "\033[%i%p1%d;%p2%dr";
    c.scrollUp = "\n";
    c.scrollUpBy = "\033[%p1%dS";
    c.deleteLine = "\033[M";
    c.deleteLines = "\033[%p1%dM";
    c.insertLine = "\033[L";
    c.insertLines = "\033[%p1%dL";
    c.clearScreen = "\033[H\033[2J";
    c.attributesOff = "\033[0m";
    c.bold = "\033[1m";
    c.blink = "\033[5m";
    c.reverse = "\033[7m";
    // The eight colours, the eight bright ones, then the 256-colour palette.
    c.foreground = "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    c.background = "\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
    c.cursorInvisible = "\033[?25l";
    c.cursorNormal = "\033[?25h";
    c.enterScreen = "\033[?1049h";
    c.leaveScreen = "\033[?1049l";
    // Application cursor keys: the arrows send ESC O A ... as listed below.
    c.keypadOn = "\033[?1h";
    c.keypadOff = "\033[?1l";
    c.autoMarginsOff = "\033[?7l";
    c.autoMarginsOn = "\033[?7h";
    // REP (CSI Ps b): the character, then it again up to the count in all.
    c.repeatLast = "%p1%c\033[%p2%{1}%-%db";
    // ECH (CSI Ps X): blanks in the current background, the cursor stays.
    c.eraseCharacters = "\033[%p1%dX";
    // Bracketed paste: pasted text arrives marked, and is typed as text.
    c.pasteOn = "\033[?2004h";
    c.pasteOff = "\033[?2004l";
    c.autoMargins = true;
    c.lateWrap = true;
    c.backColourErase = true;
    c.colours = 256;
    c.width = 80;
    c.height = 50;
    // What xterm.js sends in application cursor mode; the decoder adds the
    // common alternates (ESC [ A, ESC [ H, ...) itself.
    c.keys = {
        {"\033OA", keycode::kUp},      {"\033OB", keycode::kDown},
        {"\033OC", keycode::kRight},   {"\033OD", keycode::kLeft},
        {"\033OH", keycode::kHome},    {"\033OF", keycode::kEnd},
        {"\033[5~", keycode::kPageUp}, {"\033[6~", keycode::kPageDown},
        {"\033[2~", keycode::kInsert}, {"\033[3~", keycode::kDelete},
        {"\033OP", keycode::F(1)},     {"\033OQ", keycode::F(2)},
        {"\033OR", keycode::F(3)},     {"\033OS", keycode::F(4)},
        {"\033[15~", keycode::F(5)},   {"\033[17~", keycode::F(6)},
        {"\033[18~", keycode::F(7)},   {"\033[19~", keycode::F(8)},
        {"\033[20~", keycode::F(9)},   {"\033[21~", keycode::F(10)},
    };
    return c;
}

}  // namespace vartomel

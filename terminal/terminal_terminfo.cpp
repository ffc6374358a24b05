// Reads a terminal's control strings from its terminfo description: the one
// place of the terminal back end that asks terminfo, so that the renderer
// works from a table of strings alone (a browser's emulator has one built in).

#include "terminal/terminal_output.hpp"

#define NCURSES_NOMACROS
#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

#include "terminal/key_codes.hpp"

// term.h turns every capability name (columns, lines, cursor_address, ...)
// into a macro; this file asks terminfo by the short names instead, and the
// two that are also plain words go.
#undef columns
#undef lines

namespace vartomel {

// The decoder's key codes are curses' numbers.
static_assert(keycode::kKeyCode == KEY_CODE_YES && keycode::kCharacter == OK);
static_assert(keycode::kUp == KEY_UP && keycode::kDown == KEY_DOWN && keycode::kLeft == KEY_LEFT &&
              keycode::kRight == KEY_RIGHT && keycode::kHome == KEY_HOME &&
              keycode::kEnd == KEY_END && keycode::kBackspace == KEY_BACKSPACE);
static_assert(keycode::F(1) == KEY_F(1) && keycode::F(10) == KEY_F(10));
static_assert(keycode::kPageUp == KEY_PPAGE && keycode::kPageDown == KEY_NPAGE &&
              keycode::kInsert == KEY_IC && keycode::kDelete == KEY_DC &&
              keycode::kEnter == KEY_ENTER);
static_assert(keycode::kKeypadA1 == KEY_A1 && keycode::kKeypadA3 == KEY_A3 &&
              keycode::kKeypadC1 == KEY_C1 && keycode::kKeypadC3 == KEY_C3 &&
              keycode::kFind == KEY_FIND && keycode::kSelect == KEY_SELECT);

namespace {

// A control string without its padding ("$<5>", "$<2/>"), which no terminal
// this game runs on needs.
std::string WithoutPadding(const char* text) {
    std::string out;
    for (const char* at = text; *at != '\0'; ++at) {
        if (at[0] == '$' && at[1] == '<') {
            const char* end = at + 2;
            while (*end != '\0' && *end != '>') ++end;
            if (*end == '>') {
                at = end;
                continue;
            }
        }
        out += *at;
    }
    return out;
}

std::string StringOf(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return WithoutPadding(value);
}

bool FlagOf(const char* name) {
    return tigetflag(name) > 0;
}

int NumberOf(const char* name) {
    const int value = tigetnum(name);
    return value > 0 ? value : 0;
}

// The keys the console knows, by their terminfo names.
struct KeyName {
    const char* name;
    int keyCode;
};
constexpr KeyName kKeyNames[] = {
    {"kcuu1", keycode::kUp},     {"kcud1", keycode::kDown},   {"kcuf1", keycode::kRight},
    {"kcub1", keycode::kLeft},   {"khome", keycode::kHome},   {"kend", keycode::kEnd},
    {"kpp", keycode::kPageUp},   {"knp", keycode::kPageDown}, {"kich1", keycode::kInsert},
    {"kdch1", keycode::kDelete}, {"kent", keycode::kEnter},   {"ka1", keycode::kKeypadA1},
    {"ka3", keycode::kKeypadA3}, {"kc1", keycode::kKeypadC1}, {"kc3", keycode::kKeypadC3},
    {"kfnd", keycode::kFind},    {"kslt", keycode::kSelect},  {"kf1", keycode::F(1)},
    {"kf2", keycode::F(2)},      {"kf3", keycode::F(3)},      {"kf4", keycode::F(4)},
    {"kf5", keycode::F(5)},      {"kf6", keycode::F(6)},      {"kf7", keycode::F(7)},
    {"kf8", keycode::F(8)},      {"kf9", keycode::F(9)},      {"kf10", keycode::F(10)},
};

}  // namespace

TerminalControls TerminalControls::FromTerminfo(const char* type) {
    int status = 0;
    // The descriptor is only asked for the window size, which the console
    // asks itself; one that is no terminal keeps the description's.
    const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const int result = setupterm(type, fd, &status);
    if (fd >= 0) ::close(fd);
    if (result != OK) {
        const char* term = type != nullptr ? type : std::getenv("TERM");
        const std::string name = term != nullptr && *term != '\0' ? term : "(unset)";
        throw std::runtime_error(
            status == -1 ? "no terminfo database found for the terminal type " + name
                         : "unknown terminal type " + name + "; set TERM to the terminal's type");
    }
    TerminalControls c;
    c.cursorAddress = StringOf("cup");
    c.columnAddress = StringOf("hpa");
    c.rowAddress = StringOf("vpa");
    c.cursorHome = StringOf("home");
    c.carriageReturn = StringOf("cr");
    c.cursorLeft = StringOf("cub1");
    c.cursorRight = StringOf("cuf1");
    c.cursorUp = StringOf("cuu1");
    c.cursorLeftBy = StringOf("cub");
    c.cursorRightBy = StringOf("cuf");
    c.cursorUpBy = StringOf("cuu");
    c.cursorDownBy = StringOf("cud");
    c.saveCursor = StringOf("sc");
    c.restoreCursor = StringOf("rc");
    c.scrollRegion = StringOf("csr");
    c.scrollUp = StringOf("ind");
    c.scrollUpBy = StringOf("indn");
    c.deleteLine = StringOf("dl1");
    c.deleteLines = StringOf("dl");
    c.insertLine = StringOf("il1");
    c.insertLines = StringOf("il");
    c.clearScreen = StringOf("clear");
    c.attributesOff = StringOf("sgr0");
    c.bold = StringOf("bold");
    c.blink = StringOf("blink");
    c.reverse = StringOf("rev");
    c.foreground = StringOf("setaf");
    c.background = StringOf("setab");
    c.foregroundPc = StringOf("setf");
    c.backgroundPc = StringOf("setb");
    c.cursorInvisible = StringOf("civis");
    c.cursorNormal = StringOf("cnorm");
    c.enterScreen = StringOf("smcup");
    c.leaveScreen = StringOf("rmcup");
    c.keypadOn = StringOf("smkx");
    c.keypadOff = StringOf("rmkx");
    c.autoMarginsOff = StringOf("rmam");
    c.autoMarginsOn = StringOf("smam");
    // Only where the description says the terminal has it: a terminal
    // without it might show the request.
    // Only where the description says the terminal has it: a terminal
    // without it might show the request.
    c.repeatLast = StringOf("rep");
    c.eraseCharacters = StringOf("ech");
    c.pasteOn = StringOf("BE");
    c.pasteOff = StringOf("BD");
    c.autoMargins = FlagOf("am");
    c.lateWrap = FlagOf("xenl");
    c.backColourErase = FlagOf("bce");
    c.colours = NumberOf("colors");
    c.width = NumberOf("cols");
    c.height = NumberOf("lines");
    for (const KeyName& key : kKeyNames) {
        std::string sequence = StringOf(key.name);
        if (sequence.size() >= 2 && sequence[0] == '\033')
            c.keys.push_back({std::move(sequence), key.keyCode});
    }
    // Everything is copied out: the description itself is not kept.
    del_curterm(cur_term);
    return c;
}

}  // namespace vartomel

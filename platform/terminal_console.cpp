#include "platform/terminal_console.hpp"

#define NCURSES_NOMACROS
#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <stdexcept>
#include <string>

#include "platform/cp852.hpp"
#include "platform/curses_keys.hpp"
#include "platform/terminal_process.hpp"
#include "platform/terminal_texts.hpp"

namespace vartomel {

namespace {

// The wide character drawn for each byte, in the current locale. A glyph the
// C library does not count as one column wide would shift the rest of its
// row; it is drawn as a question mark instead.
std::array<wchar_t, 256> BuildGlyphs() {
    std::array<wchar_t, 256> glyphs{};
    for (int byte = 0; byte < 256; ++byte) {
        const auto glyph = static_cast<wchar_t>(Cp852Glyph(static_cast<std::uint8_t>(byte)));
        glyphs[static_cast<std::size_t>(byte)] = wcwidth(glyph) == 1 ? glyph : L'?';
    }
    return glyphs;
}

void DefineAlternateKeys() {
    for (const KeySequence& key : AlternateKeySequences()) {
        if (key_defined(key.sequence) == 0) define_key(key.sequence, key.keyCode);
    }
}

// What a failed wget_wch left on the input.
enum class InputState { kIdle, kReadable, kGone };

InputState PollInput() {
    struct pollfd input {};
    input.fd = STDIN_FILENO;
    input.events = POLLIN;
    if (poll(&input, 1, 0) < 0) return InputState::kIdle;
    if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return InputState::kGone;
    if ((input.revents & POLLIN) != 0) return InputState::kReadable;
    return InputState::kIdle;
}

}  // namespace

// ---- the console ----

TerminalConsole::TerminalConsole() {
    // The game is played on a terminal: output sent to a file or a pipe
    // would fill it with escape sequences, and keys could not be read.
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
        throw std::runtime_error(
            "the game needs a terminal: its input and output must not be redirected");
    UseUtf8Locale();
    glyphs_ = BuildGlyphs();
    CheckTerminalType();
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) throw std::runtime_error("cannot take over the terminal");
    active_ = true;
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    scrollok(stdscr, FALSE);
    idlok(stdscr, TRUE);
    // Finish every screen update even while keys are waiting: the player
    // must see each line of a scrolling message.
    typeahead(-1);
    DefineAlternateKeys();
    colourMode_ = StartColours();
    quitSignals_.Install();
}

TerminalConsole::~TerminalConsole() {
    Restore();
    delscreen(screen_);
    quitSignals_.Restore();
}

void TerminalConsole::Restore() noexcept {
    if (!active_) return;
    active_ = false;
    curs_set(1);
    endwin();
    // Leaving the alternate screen restores the cursor state saved on entering
    // it, which may have been hidden already; show the cursor on the normal
    // screen explicitly.
    ShowNormalCursor();
    std::fflush(stdout);
}

bool TerminalConsole::TooSmall() const {
    return COLS < kScreenColumns || LINES < kScreenRows;
}

void TerminalConsole::ShowSizeNotice() {
    const std::pair size{COLS, LINES};
    if (noticeSize_ == size) return;
    noticeSize_ = size;
    drawnValid_ = false;

    const auto lines = texts::TerminalSizeNotice(COLS, LINES);
    werase(stdscr);
    int row = 0;
    for (const std::wstring& line : lines) {
        if (row >= LINES) break;
        mvwaddnwstr(stdscr, row++, 0, line.c_str(), COLS);
    }
    if (cursorShown_ != 0) {
        curs_set(0);
        cursorShown_ = 0;
    }
    wrefresh(stdscr);
}

void TerminalConsole::Draw(bool everything) {
    if (everything || !drawnValid_) {
        werase(stdscr);
        everything = true;
    }
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            const auto index = static_cast<std::size_t>(row * kScreenColumns + column);
            const ScreenCell cell = image_[index];
            if (!everything && cell == drawn_[index]) continue;
            const CellStyle style = StyleForAttribute(cell.attribute, colourMode_);
            attr_t attributes = A_NORMAL;
            if (style.bold) attributes |= A_BOLD;
            if (style.blink) attributes |= A_BLINK;
            if (style.reverse) attributes |= A_REVERSE;
            const wchar_t text[2] = {style.blank ? L' ' : glyphs_[cell.character], L'\0'};
            cchar_t character;
            setcchar(&character, text, attributes, style.pair, nullptr);
            // The bottom-right cell reports ERR (the cursor cannot advance
            // past it without scrolling), but it is stored all the same.
            mvwadd_wch(stdscr, row, column, &character);
        }
    }
    drawn_ = image_;
    drawnValid_ = true;
    noticeSize_.reset();

    const int wanted = cursorVisible_ ? 1 : 0;
    if (cursorVisible_) wmove(stdscr, cursorRow_ - 1, cursorColumn_ - 1);
    if (wanted != cursorShown_) {
        curs_set(wanted);
        cursorShown_ = wanted;
    }
    wrefresh(stdscr);
}

void TerminalConsole::Present(const ScreenImage& image) {
    image_ = image.cells;
    cursorColumn_ = image.cursorColumn;
    cursorRow_ = image.cursorRow;
    cursorVisible_ = image.cursorVisible;
    haveImage_ = true;
    if (!active_) return;
    if (TooSmall()) {
        ShowSizeNotice();
        return;
    }
    Draw(false);
}

// After a resize: the notice, or the whole game screen again.
void TerminalConsole::Repaint() {
    if (TooSmall()) {
        ShowSizeNotice();
        return;
    }
    clearok(curscr, TRUE);
    if (haveImage_) {
        Draw(true);
    } else {
        werase(stdscr);
        noticeSize_.reset();
        wrefresh(stdscr);
    }
}

KeyEvent TerminalConsole::WaitKey(int timeoutMs) {
    if (quitSignals_.QuitNoted() || !active_) return KeyEvent{KeyEvent::Kind::kQuit, {}};
    return WaitKeyOnTerminal(timeoutMs);
}

KeyEvent TerminalConsole::WaitKeyOnTerminal(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const bool forever = timeoutMs < 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const KeyEvent quit{KeyEvent::Kind::kQuit, {}};
    const KeyEvent timeout{KeyEvent::Kind::kTimeout, {}};
    // Set when wget_wch failed although the input was readable: either a key
    // arrived just as the wait ran out, or the terminal is gone and reads
    // end-of-file. A second failure in a row tells which.
    bool suspectEndOfInput = false;

    for (;;) {
        int wait = -1;
        if (suspectEndOfInput) {
            wait = 0;
        } else if (!forever) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            wait = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }
        wtimeout(stdscr, wait);
        wint_t key = 0;
        errno = 0;
        const int status = wget_wch(stdscr, &key);
        if (quitSignals_.QuitNoted()) return quit;

        if (status == ERR) {
            if (errno == EINTR) {
                // Some other signal; wait on for the rest of the time.
                if (!forever && Clock::now() >= deadline) return timeout;
                continue;
            }
            if (errno == EIO) return quit;
            switch (PollInput()) {
                case InputState::kGone:
                    return quit;
                case InputState::kReadable:
                    if (suspectEndOfInput) return quit;
                    suspectEndOfInput = true;
                    continue;
                case InputState::kIdle:
                    break;
            }
            return timeout;
        }
        suspectEndOfInput = false;

        if (status == KEY_CODE_YES && key == KEY_RESIZE) {
            Repaint();
        } else if (!TooSmall()) {
            // While the notice is shown every key is ignored.
            if (const auto press = DecodeCursesKey(status, key)) {
                return KeyEvent{KeyEvent::Kind::kKey, *press};
            }
        }
        if (!forever && Clock::now() >= deadline) return timeout;
    }
}

void TerminalConsole::Finish(const std::vector<std::string>& closingLines) {
    // A terminal without an alternate screen would keep the game screen
    // above the closing lines; the PC clears it when it leaves.
    if (active_) {
        werase(stdscr);
        wrefresh(stdscr);
    }
    Restore();
    for (const std::string& line : closingLines) {
        const std::string text = Cp852ToUtf8(line) + '\n';
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    std::fflush(stdout);
}

}  // namespace vartomel

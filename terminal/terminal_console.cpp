#include "terminal/terminal_console.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/cp852.hpp"
#include "terminal/curses_keys.hpp"
#include "terminal/terminal_texts.hpp"

namespace vartomel {

namespace {

// How long the rest of a key's control sequence may take to arrive after
// its Escape before the Escape counts as a key of its own.
constexpr int kEscapeDelayMs = 25;

// The terminal's description, once it is clear that there is a terminal and
// a UTF-8 locale to draw in.
TerminalControls TerminalOnStandardStreams() {
    // The game is played on a terminal: output sent to a file or a pipe
    // would fill it with escape sequences, and keys could not be read.
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
        throw std::runtime_error(
            "the game needs a terminal: its input and output must not be redirected");
    UseUtf8Locale();
    TerminalControls controls = TerminalControls::FromTerminfo();
    if (controls.cursorAddress.empty()) {
        const char* term = std::getenv("TERM");
        throw std::runtime_error(std::string("the terminal type ") + (term ? term : "(unset)") +
                                 " cannot place the cursor, which the game needs");
    }
    return controls;
}

// The modes the game plays in: keys one by one, unechoed, Enter as a
// carriage return; Ctrl-C and the other signal keys still signal. Output
// keeps its line feeds as line feeds, which the scrolling relies on.
struct termios GameModes(struct termios modes) {
    modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
    modes.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IGNCR));
    modes.c_oflag &= static_cast<tcflag_t>(~(ONLCR | OCRNL | ONOCR | ONLRET));
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

std::string Utf8Of(const std::wstring& text, int columns) {
    std::string out;
    int count = 0;
    for (const wchar_t c : text) {
        if (count++ >= columns) break;
        AppendUtf8(out, static_cast<char32_t>(c));
    }
    return out;
}

}  // namespace

// ---- the console ----

TerminalConsole::TerminalConsole()
    : controls_(TerminalOnStandardStreams()),
      renderer_(controls_, ColourModeOf(controls_), MakeGlyphTable(true)),
      keys_(controls_.keys) {
    if (::tcgetattr(STDOUT_FILENO, &savedModes_) != 0)
        throw std::runtime_error("cannot take over the terminal");
    gameModes_ = GameModes(savedModes_);
    ::tcsetattr(STDOUT_FILENO, TCSADRAIN, &gameModes_);
    active_ = true;
    out_.reserve(16384);
    ReadSize();
    // Sent with the first frame, in the same write.
    unsent_ = renderer_.EnterBytes();
    NoteRestore();
    quitSignals_.Install();
    terminalSignals_.Install();
    endingSignals_.Install();
    blocked_.Block();
}

TerminalConsole::~TerminalConsole() {
    Restore();
    // Whatever signal came meanwhile reaches its note now, before the
    // actions from before go back.
    blocked_.Unblock();
    endingSignals_.Restore();
    terminalSignals_.Restore();
    quitSignals_.Restore();
}

void TerminalConsole::Restore() noexcept {
    if (!active_) return;
    active_ = false;
    EndingSignalHandlers::ClearTerminalRestore();
    Send(renderer_.LeaveBytes());
    ::tcsetattr(STDOUT_FILENO, TCSADRAIN, &savedModes_);
}

// Hands what gives the terminal back to the ending signals' handler when it
// changed: a scroll region set, the terminal's height.
void TerminalConsole::NoteRestore() {
    if (!active_) return;
    std::string bytes = renderer_.LeaveBytes();
    if (bytes == restoreBytes_) return;
    restoreBytes_ = std::move(bytes);
    EndingSignalHandlers::SetTerminalRestore(restoreBytes_, savedModes_);
}

// Writes all of bytes, after anything still unsent, in one write() unless
// the terminal takes less.
void TerminalConsole::Send(const std::string& frame) noexcept {
    std::string joined;
    if (!unsent_.empty()) {
        joined = std::move(unsent_);
        unsent_.clear();
        joined += frame;
    }
    const std::string& bytes = joined.empty() ? frame : joined;
    std::size_t done = 0;
    while (!outputGone_ && done < bytes.size()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && errno == EAGAIN) {
            pollfd output{STDOUT_FILENO, POLLOUT, 0};
            if (::poll(&output, 1, 1000) <= 0) outputGone_ = true;
        } else {
            outputGone_ = true;  // closed, or failing for good: nobody sees it any more
        }
    }
}

void TerminalConsole::ReadSize() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        columns_ = size.ws_col;
        rows_ = size.ws_row;
    } else {
        columns_ = controls_.width > 0 ? controls_.width : kScreenColumns;
        rows_ = controls_.height > 0 ? controls_.height : kScreenRows;
    }
    renderer_.SetTerminalSize(columns_, rows_);
    NoteRestore();
}

bool TerminalConsole::TooSmall() const {
    return columns_ < kScreenColumns || rows_ < kScreenRows;
}

void TerminalConsole::ShowSizeNotice() {
    const std::pair size{columns_, rows_};
    if (noticeSize_ == size) return;
    noticeSize_ = size;
    renderer_.Invalidate();

    std::string out = controls_.attributesOff + controls_.clearScreen;
    int row = 0;
    for (const std::wstring& line : texts::TerminalSizeNotice(columns_, rows_)) {
        if (row >= rows_) break;
        out += TerminalControls::With(controls_.cursorAddress, row++, 0);
        out += Utf8Of(line, columns_);
    }
    out += controls_.cursorInvisible;
    Send(out);
}

void TerminalConsole::Draw(bool everything, RowScroll scroll) {
    if (everything) renderer_.Invalidate();
    noticeSize_.reset();
    out_.clear();
    renderer_.Render(
        ScreenImage{image_, cursorColumn_, cursorRow_, cursorVisible_, scroll, ticking_}, out_);
    NoteRestore();
    Send(out_);
}

void TerminalConsole::Present(const ScreenImage& image) {
    image_ = image.cells;
    cursorColumn_ = image.cursorColumn;
    cursorRow_ = image.cursorRow;
    cursorVisible_ = image.cursorVisible;
    ticking_ = image.ticking;
    haveImage_ = true;
    if (!active_) return;
    if (TooSmall()) {
        ShowSizeNotice();
        return;
    }
    Draw(false, image.scroll);
}

// After a resize or a return from suspension: the notice, or the whole game
// screen again.
void TerminalConsole::Repaint() {
    if (TooSmall()) {
        ShowSizeNotice();
        return;
    }
    if (haveImage_) {
        Draw(true);
    } else {
        renderer_.Invalidate();
        noticeSize_.reset();
        Send(controls_.attributesOff + controls_.clearScreen);
    }
}

// Ctrl-Z: the terminal as the player had it while the game is stopped, and
// the game's screen again once it goes on.
void TerminalConsole::Suspend() {
    EndingSignalHandlers::ClearTerminalRestore();
    restoreBytes_.clear();
    Send(renderer_.LeaveBytes());
    ::tcsetattr(STDOUT_FILENO, TCSADRAIN, &savedModes_);
    struct sigaction stop {};
    struct sigaction ours {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, &ours);
    // SIGCONT is let through as well, so that the note of this
    // continuation is taken here and not repainted for a second time.
    sigset_t stopAndGo;
    sigemptyset(&stopAndGo);
    sigaddset(&stopAndGo, SIGTSTP);
    sigaddset(&stopAndGo, SIGCONT);
    sigprocmask(SIG_UNBLOCK, &stopAndGo, nullptr);
    ::raise(SIGTSTP);  // stops here until continued
    sigprocmask(SIG_BLOCK, &stopAndGo, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);
    terminalSignals_.TakeContinue();
    TakeTerminalAgain();
}

// After a stop: whoever had the terminal meanwhile (the shell) left it in
// its own modes and drew on it, so the game's modes and the whole screen
// are put back.
void TerminalConsole::TakeTerminalAgain() {
    ::tcsetattr(STDOUT_FILENO, TCSADRAIN, &gameModes_);
    unsent_ = renderer_.EnterBytes();
    ReadSize();
    noticeSize_.reset();
    Repaint();
}

// Waits for input with the signals let through; a signal ends the wait.
TerminalConsole::Wait TerminalConsole::WaitForInput(int timeoutMs) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    timespec wait{};
    wait.tv_sec = timeoutMs / 1000;
    wait.tv_nsec = static_cast<long>(timeoutMs % 1000) * 1000000L;
    const int ready = ::ppoll(&input, 1, timeoutMs < 0 ? nullptr : &wait, &blocked_.WaitMask());
    if (ready < 0) return errno == EINTR ? Wait::kSignal : Wait::kGone;
    if (ready == 0) return Wait::kTimeout;
    if ((input.revents & POLLIN) == 0) return Wait::kGone;  // hung up, or no terminal
    char bytes[256];
    const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (count > 0) {
        keys_.Feed({bytes, static_cast<std::size_t>(count)});
        return Wait::kInput;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return Wait::kSignal;
    return Wait::kGone;  // end of input, or EIO from a closed terminal
}

KeyEvent TerminalConsole::WaitKey(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const KeyEvent quit{KeyEvent::Kind::kQuit, {}};
    const KeyEvent timeout{KeyEvent::Kind::kTimeout, {}};
    if (quitSignals_.QuitNoted() || !active_) return quit;
    const bool forever = timeoutMs < 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    bool escapeWaited = false;

    for (;;) {
        // Every whole key that came already.
        while (const auto decoded = keys_.Next(escapeWaited)) {
            escapeWaited = false;
            // While the notice is shown every key is ignored.
            if (TooSmall()) continue;
            if (const auto press = DecodeCursesKey(decoded->status, decoded->key))
                return KeyEvent{KeyEvent::Kind::kKey, *press};
        }
        int wait = -1;
        if (!forever) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            wait = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }
        const bool escape = keys_.Waiting();
        if (escape && (wait < 0 || wait > kEscapeDelayMs)) wait = kEscapeDelayMs;

        switch (WaitForInput(wait)) {
            case Wait::kGone:
                return quit;
            case Wait::kSignal:
                if (quitSignals_.QuitNoted()) return quit;
                if (terminalSignals_.TakeSuspend()) {
                    terminalSignals_.TakeContinue();
                    Suspend();
                } else if (terminalSignals_.TakeContinue()) {
                    TakeTerminalAgain();
                }
                if (terminalSignals_.TakeResize()) {
                    ReadSize();
                    Repaint();
                }
                break;
            case Wait::kTimeout:
                if (escape) {
                    escapeWaited = true;
                    continue;
                }
                break;
            case Wait::kInput:
                continue;
        }
        if (!forever && Clock::now() >= deadline) return timeout;
    }
}

void TerminalConsole::Finish(const std::vector<std::string>& closingLines) {
    // A terminal without an alternate screen would keep the game screen
    // above the closing lines; the PC clears it when it leaves.
    if (active_) Send(controls_.attributesOff + controls_.clearScreen);
    Restore();
    for (const std::string& line : closingLines) {
        const std::string text = Cp852ToUtf8(line) + '\n';
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    std::fflush(stdout);
}

}  // namespace vartomel

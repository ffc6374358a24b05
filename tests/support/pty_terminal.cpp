#include "tests/support/pty_terminal.hpp"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/cp852.hpp"

namespace vartomel::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Reads errno, so call it before any cleanup that could overwrite the value.
std::system_error SystemError(const char* what) {
    return std::system_error(errno, std::generic_category(), what);
}

// The default test comes first because libvterm flags a default colour on top of its indexed or
// RGB form, which the later test would report instead.
int ColourIndex(const VTermColor& colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
        return PtyTerminal::kDefaultColour;
    }
    if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
    return PtyTerminal::kRgbColour;
}

// GCC defines a macro, Clang answers __has_feature. The second test is nested because a compiler
// without __has_feature could not parse it.
bool UnderAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

}  // namespace

// libvterm calls back through plain C function pointers; these reach the
// harness's private state.
struct PtyTerminalCallbacks {
    // Bytes the terminal sends to the program: encoded keys and the answers
    // to its queries. They are written once the current libvterm call returns.
    static void Output(const char* bytes, std::size_t length, void* user) {
        static_cast<PtyTerminal*>(user)->pendingInput_.append(bytes, length);
    }

    static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
        auto* self = static_cast<PtyTerminal*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean != 0;
        if (prop == VTERM_PROP_ALTSCREEN) self->altScreen_ = value->boolean != 0;
        return 1;
    }

    // Counts lines scrolled off the top of the whole screen. End rows are exclusive: on 25 rows, a
    // scroll by one moves rows 1 to 25 onto a start of 0 and adds 1. Moves inside a narrower
    // region, or downwards, are not counted.
    static int MoveRect(VTermRect dest, VTermRect src, void* user) {
        auto* self = static_cast<PtyTerminal*>(user);
        const bool wholeScreen = src.start_col == 0 && src.end_col == self->columns_ &&
                                 dest.start_row == 0 && src.end_row == self->rows_;
        if (wholeScreen && src.start_row > dest.start_row) {
            self->scrolledLines_ += src.start_row - dest.start_row;
        }
        return 0;  // let libvterm account for the damage itself
    }
};

PtyTerminal::PtyTerminal(Options options)
    : options_(std::move(options)), columns_(options_.columns), rows_(options_.rows) {
    vterm_ = vterm_new(rows_, columns_);
    vterm_set_utf8(vterm_, 1);
    vterm_output_set_callback(vterm_, &PtyTerminalCallbacks::Output, this);
    screen_ = vterm_obtain_screen(vterm_);
    // Static because libvterm keeps the pointer to this table rather than a copy.
    static const VTermScreenCallbacks callbacks = {
        /*damage=*/nullptr,
        /*moverect=*/&PtyTerminalCallbacks::MoveRect,
        /*movecursor=*/nullptr,
        /*settermprop=*/&PtyTerminalCallbacks::SetTermProp,
        /*bell=*/nullptr,
        /*resize=*/nullptr,
        /*sb_pushline=*/nullptr,
        /*sb_popline=*/nullptr,
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // libvterm has no alternate buffer until asked for one, and without it a program's switch to
    // the alternate screen would not take effect.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);

    // Everything the child needs is built before the fork: after it, the
    // child only calls async-signal-safe functions.
    std::vector<std::string> environment;
    // Replaces the variable if it is there, so the test's own settings, applied last, override the
    // defaults. The "=" in the prefix keeps "LC" from matching "LC_ALL=C.UTF-8". An empty value is
    // stored as empty and does not remove the variable.
    auto setVariable = [&](const std::string& name, const std::string& value) {
        const std::string prefix = name + "=";
        auto existing = std::find_if(
            environment.begin(), environment.end(),
            [&](const std::string& entry) { return entry.compare(0, prefix.size(), prefix) == 0; });
        if (existing != environment.end()) {
            *existing = prefix + value;
        } else {
            environment.push_back(prefix + value);
        }
    };
    const char* path = std::getenv("PATH");
    const char* home = std::getenv("HOME");
    setVariable("PATH", path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
    setVariable("HOME", home != nullptr ? home : "/");
    setVariable("TERM", "xterm-256color");
    setVariable("LC_ALL", "C.UTF-8");
    // A sanitized build reports through these; they change nothing else.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) setVariable(name, value);
    }
    for (const auto& [name, value] : options_.environment) setVariable(name, value);

    // Both pointer arrays lead into the strings above, so neither string vector may change between
    // here and the execve.
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> arguments;
    arguments.push_back(options_.program);
    arguments.insert(arguments.end(), options_.arguments.begin(), options_.arguments.end());
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const char* directory =
        options_.workingDirectory.empty() ? nullptr : options_.workingDirectory.c_str();
    const bool removeDirectory = options_.removeWorkingDirectory && directory != nullptr;

    // Given to forkpty so that the program finds the right size at its very first query.
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows_);
    size.ws_col = static_cast<unsigned short>(columns_);
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) {
        // The error is taken before vterm_free can change errno. The terminal is freed by hand
        // because the destructor does not run when a constructor throws.
        const auto error = SystemError("forkpty");
        vterm_free(vterm_);
        throw error;
    }
    if (pid_ == 0) {
        // Standard error is the pty by now, so the message shows up on the emulated screen, where
        // a failing test can print it.
        auto fail = [](const char* what, int code) {
            const char* reason = strerror(errno);
            (void)!write(STDERR_FILENO, what, strlen(what));
            (void)!write(STDERR_FILENO, ": ", 2);
            (void)!write(STDERR_FILENO, reason, strlen(reason));
            (void)!write(STDERR_FILENO, "\r\n", 2);
            _exit(code);
        };
        if (directory != nullptr && chdir(directory) != 0) fail("chdir", 126);
        // With the chdir done first, the program starts in a directory that has already been
        // removed. rmdir takes only an empty one.
        if (removeDirectory && rmdir(directory) != 0) fail("rmdir", 126);
        execve(argv[0], argv.data(), envp.data());
        fail("execve", 127);
    }
    // ReadOutput reads until EAGAIN and FlushInput turns to reading when a write would block; on a
    // blocking descriptor both could hang.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    lastOutput_ = Clock::now();
}

// pid_ is positive only while the child has not been reaped, so a program already waited for is
// not signalled again.
PtyTerminal::~PtyTerminal() {
    if (pid_ > 0) KillAndReap();
    if (master_ >= 0) close(master_);
    vterm_free(vterm_);
}

PtyTerminal::Duration PtyTerminal::DefaultTimeout() {
    return Duration(UnderAddressSanitizer() ? 20000 : 5000);
}

// A position off the screen gives a blank cell instead of an error. A cell nobody wrote to also
// has the text " ", but its codePoint keeps the default of Cell. Combining marks go into text,
// while codePoint holds just the base character.
PtyTerminal::Cell PtyTerminal::CellAt(int column, int row) const {
    Cell result;
    VTermScreenCell cell{};
    if (column < 1 || column > columns_ || row < 1 || row > rows_ ||
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell) == 0) {
        result.text = " ";
        return result;
    }
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
        AppendUtf8(result.text, cell.chars[i]);
    }
    if (result.text.empty()) {
        result.text = " ";
    } else {
        result.codePoint = cell.chars[0];
    }
    result.foreground = ColourIndex(cell.fg, true);
    result.background = ColourIndex(cell.bg, false);
    result.bold = cell.attrs.bold != 0;
    result.blink = cell.attrs.blink != 0;
    result.reverse = cell.attrs.reverse != 0;
    return result;
}

// Cells past the right edge read as spaces; the text does not run on into the next row.
std::string PtyTerminal::Text(int column, int row, int length) const {
    std::string text;
    for (int i = 0; i < length; ++i) text += CellAt(column + i, row).text;
    return text;
}

std::string PtyTerminal::RowText(int row) const {
    return Text(1, row, columns_);
}

std::string PtyTerminal::ScreenText() const {
    std::string text;
    for (int row = 1; row <= rows_; ++row) {
        std::string line = RowText(row);
        // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole line
        // is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        char number[16];
        std::snprintf(number, sizeof number, "%2d|", row);
        text += number + line + "\n";
    }
    return text;
}

// Finds the topmost, then leftmost match within a single row, comparing the first code point of
// each cell. With 80 columns and a text of 5, the last start tried is 76, since 76 + 5 - 1 = 80. A
// text wider than the screen is not found.
std::optional<PtyTerminal::Position> PtyTerminal::Find(std::string_view text) const {
    const std::vector<char32_t> wanted = DecodeUtf8(text);
    if (wanted.empty()) return std::nullopt;
    const int span = static_cast<int>(wanted.size());
    for (int row = 1; row <= rows_; ++row) {
        std::vector<char32_t> line;
        for (int column = 1; column <= columns_; ++column)
            line.push_back(CellAt(column, row).codePoint);
        for (int column = 1; column + span - 1 <= columns_; ++column) {
            if (std::equal(wanted.begin(), wanted.end(), line.begin() + (column - 1))) {
                return Position{column, row};
            }
        }
    }
    return std::nullopt;
}

PtyTerminal::Position PtyTerminal::Cursor() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return Position{position.col + 1, position.row + 1};
}

// The master shares its line settings with the program's side, so this shows the modes the program
// has set. There are none to read after CloseMaster.
std::optional<termios> PtyTerminal::Modes() const {
    termios modes{};
    if (master_ < 0 || tcgetattr(master_, &modes) != 0) return std::nullopt;
    return modes;
}

void PtyTerminal::Type(std::string_view utf8) {
    for (char32_t c : DecodeUtf8(utf8)) {
        vterm_keyboard_unichar(vterm_, static_cast<std::uint32_t>(c), VTERM_MOD_NONE);
    }
    FlushInput();
}

void PtyTerminal::Press(Key key) {
    VTermKey code = VTERM_KEY_NONE;
    switch (key) {
        case Key::kEnter:
            code = VTERM_KEY_ENTER;
            break;
        case Key::kEscape:
            code = VTERM_KEY_ESCAPE;
            break;
        case Key::kBackspace:
            code = VTERM_KEY_BACKSPACE;
            break;
        case Key::kTab:
            code = VTERM_KEY_TAB;
            break;
        case Key::kUp:
            code = VTERM_KEY_UP;
            break;
        case Key::kDown:
            code = VTERM_KEY_DOWN;
            break;
        case Key::kLeft:
            code = VTERM_KEY_LEFT;
            break;
        case Key::kRight:
            code = VTERM_KEY_RIGHT;
            break;
        case Key::kHome:
            code = VTERM_KEY_HOME;
            break;
        case Key::kEnd:
            code = VTERM_KEY_END;
            break;
        case Key::kPageUp:
            code = VTERM_KEY_PAGEUP;
            break;
        case Key::kPageDown:
            code = VTERM_KEY_PAGEDOWN;
            break;
        case Key::kDelete:
            code = VTERM_KEY_DEL;
            break;
        case Key::kInsert:
            code = VTERM_KEY_INS;
            break;
        case Key::kF1:
            code = static_cast<VTermKey>(VTERM_KEY_FUNCTION(1));
            break;
        case Key::kF2:
            code = static_cast<VTermKey>(VTERM_KEY_FUNCTION(2));
            break;
        case Key::kF3:
            code = static_cast<VTermKey>(VTERM_KEY_FUNCTION(3));
            break;
        case Key::kF4:
            code = static_cast<VTermKey>(VTERM_KEY_FUNCTION(4));
            break;
        case Key::kF5:
            code = static_cast<VTermKey>(VTERM_KEY_FUNCTION(5));
            break;
    }
    vterm_keyboard_key(vterm_, code, VTERM_MOD_NONE);
    FlushInput();
}

// The paste markers are sent only if the program has turned bracketed paste on; otherwise the text
// arrives like typed keys.
void PtyTerminal::Paste(std::string_view utf8) {
    vterm_keyboard_start_paste(vterm_);
    for (char32_t c : DecodeUtf8(utf8)) {
        vterm_keyboard_unichar(vterm_, static_cast<std::uint32_t>(c), VTERM_MOD_NONE);
    }
    vterm_keyboard_end_paste(vterm_);
    FlushInput();
}

// Sends the raw byte. The pty's line discipline turns it into SIGINT if the program left signal
// keys on; in raw mode the program reads it as 3.
void PtyTerminal::PressCtrlC() {
    SendBytes("\x03");
}

void PtyTerminal::SendBytes(std::string_view bytes) {
    pendingInput_.append(bytes);
    FlushInput();
}

// Writes the pending bytes to the program. When the pty's input buffer is
// full, the program's output is read meanwhile, so that a program blocked on
// writing cannot block us in turn.
void PtyTerminal::FlushInput() {
    const auto deadline = Clock::now() + DefaultTimeout();
    while (!pendingInput_.empty() && master_ >= 0 && !endOfOutput_) {
        const ssize_t written = write(master_, pendingInput_.data(), pendingInput_.size());
        if (written > 0) {
            // A write may take only part, so just the bytes accepted are removed.
            pendingInput_.erase(0, static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno != EAGAIN) break;
        if (Clock::now() >= deadline) break;
        // ReadOutput and not Pump, which would call FlushInput again. Answers to queries that it
        // adds to pendingInput_ are sent by this same loop.
        ReadOutput(Duration(10));
    }
    // Whatever could not be sent before the deadline is dropped, so that old keys do not turn up
    // in front of later ones.
    pendingInput_.clear();
}

bool PtyTerminal::Pump(Duration timeout) {
    const bool received = ReadOutput(timeout);
    FlushInput();  // answers to any queries in what was just read
    return received;
}

bool PtyTerminal::ReadOutput(Duration timeout) {
    if (endOfOutput_) {
        // Without output to wait for, a short sleep keeps the callers' loops from spinning until
        // their deadlines.
        if (timeout.count() > 0) std::this_thread::sleep_for(std::min(timeout, Duration(10)));
        return false;
    }
    pollfd descriptor{master_, POLLIN, 0};
    const int ready = poll(&descriptor, 1, static_cast<int>(timeout.count()));
    // A poll interrupted by a signal counts as no output; the waiting callers simply come round
    // again.
    if (ready <= 0) return false;
    bool received = false;
    char buffer[65536];
    for (;;) {
        const ssize_t count = read(master_, buffer, sizeof buffer);
        if (count > 0) {
            const auto length = static_cast<std::size_t>(count);
            output_.append(buffer, length);
            bytesWritten_ += length;
            // Runs the callbacks before it returns, so the cursor and screen flags are up to date
            // and pendingInput_ may have grown.
            vterm_input_write(vterm_, buffer, length);
            lastOutput_ = Clock::now();
            received = true;
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && errno == EAGAIN) break;
        endOfOutput_ = true;  // EIO: every descriptor of the program's side is closed
        break;
    }
    return received;
}

// The predicate is tested before the clock, so a zero timeout still gets one look and output read
// by the last Pump still counts. Once the output has ended, the screen cannot change and waiting
// stops early.
bool PtyTerminal::WaitFor(const std::function<bool()>& predicate, Duration timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (predicate()) return true;
        const auto now = Clock::now();
        if (now >= deadline || endOfOutput_) return false;
        // The cast cuts fractions off: 0.4 ms left would become 0 and make the loop spin, so one
        // is added.
        Pump(std::min(Duration(50),
                      std::chrono::duration_cast<Duration>(deadline - now) + Duration(1)));
    }
}

bool PtyTerminal::WaitForText(int column, int row, std::string_view text, Duration timeout) {
    // The length is in code points, one cell each: "Čekám" is 7 bytes but 5 cells.
    const int length = CodePointCount(text);
    return WaitFor([&] { return Text(column, row, length) == text; }, timeout);
}

bool PtyTerminal::WaitQuiet(Duration quiet, Duration timeout) {
    const auto deadline = Clock::now() + timeout;
    const auto start = Clock::now();
    // Quiet is measured from the call at the earliest, so silence before it does not count and the
    // wait lasts at least the quiet time. This leaves the program time to react to a key just
    // sent.
    auto lastSeen = std::max(lastOutput_, start);
    for (;;) {
        const auto now = Clock::now();
        if (now - lastSeen >= quiet) return true;
        if (now >= deadline) return false;
        const auto untilQuiet =
            std::chrono::duration_cast<Duration>(lastSeen + quiet - now) + Duration(1);
        const auto untilDeadline =
            std::chrono::duration_cast<Duration>(deadline - now) + Duration(1);
        if (Pump(std::min(untilQuiet, untilDeadline))) lastSeen = lastOutput_;
    }
}

// Returns true once the child has been collected. Without block, waitpid gives 0 for a running
// child and the answer is false.
bool PtyTerminal::Reap(bool block) {
    int status = 0;
    pid_t result;
    do {
        result = waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result != pid_) return false;
    // Cleared at once, because the system may give the pid to another process, which a later kill
    // would hit.
    pid_ = -1;
    if (WIFEXITED(status)) {
        status_.exited = true;
        status_.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        status_.signal = WTERMSIG(status);
    }
    return true;
}

// The second kill covers the moment after the fork when the child does not yet lead a group.
// Waiting without a deadline is fine here, since SIGKILL cannot be caught or ignored.
void PtyTerminal::KillAndReap() {
    // The child leads its own session and process group: end them all.
    if (kill(-pid_, SIGKILL) != 0) kill(pid_, SIGKILL);
    Reap(true);
}

// Keeps reading while it waits, because a program blocked on a full pty could not exit. At the
// deadline the program is killed and timedOut is set beside the signal. Once the child is reaped,
// a further call returns the same status.
PtyTerminal::ExitStatus PtyTerminal::WaitExit(Duration timeout) {
    const auto deadline = Clock::now() + timeout;
    while (pid_ > 0) {
        if (Reap(false)) break;
        if (Clock::now() >= deadline) {
            KillAndReap();
            status_.timedOut = true;
            break;
        }
        Pump(Duration(20));
    }
    // What the program wrote just before it ended may still be in the pty.
    const auto drainDeadline = Clock::now() + Duration(1000);
    // Stops at the end of output or after 50 ms of silence; the one-second limit is for a leftover
    // process that keeps writing to the pty.
    while (!endOfOutput_ && Clock::now() < drainDeadline) {
        if (!Pump(Duration(50))) break;
    }
    return status_;
}

// libvterm gets the new size before the ioctl, whose SIGWINCH makes the program redraw, so the
// redrawn screen lands on a grid that already fits.
void PtyTerminal::Resize(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    vterm_set_size(vterm_, rows, columns);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    if (ioctl(master_, TIOCSWINSZ, &size) != 0) throw SystemError("TIOCSWINSZ");
}

// Does nothing once the program has been reaped.
void PtyTerminal::Signal(int signalNumber) {
    if (pid_ <= 0) return;
    if (kill(pid_, signalNumber) != 0) throw SystemError("kill");
}

// Hangs up the program's terminal but leaves the process to be collected by WaitExit or the
// destructor.
void PtyTerminal::CloseMaster() {
    if (master_ < 0) return;
    // Takes what the program wrote up to now, so the screen is as it was
    // when the terminal went away.
    ReadOutput(Duration(0));
    close(master_);
    master_ = -1;
    // Makes the waits and FlushInput stop using the closed descriptor; the screen can still be
    // inspected.
    endOfOutput_ = true;
    pendingInput_.clear();
}

int CodePointCount(std::string_view utf8) {
    return static_cast<int>(DecodeUtf8(utf8).size());
}

}  // namespace vartomel::testing

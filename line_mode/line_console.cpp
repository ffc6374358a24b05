#include "line_mode/line_console.hpp"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace vartomel {

namespace {

KeyEvent Key(KeyPress key) {
    return {KeyEvent::Kind::kKey, key};
}

KeyEvent Quit() {
    return {KeyEvent::Kind::kQuit, {}};
}

// A typed line without the blanks, tabs and carriage return it may end in.
std::string WithoutTrailingWhiteSpace(std::string text) {
    text.erase(text.find_last_not_of(" \t\r") + 1);
    return text;
}

bool IsComment(std::string_view line) {
    const auto first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && line[first] == '#';
}

static_assert(LineConsole::kLongestInputLine == 4096, "LineText::kLineCut names it");

// Where a line of UTF-8 is cut to at most `most` bytes: never inside a
// character.
std::size_t CutPoint(std::string_view text, std::size_t most) {
    std::size_t at = most;
    for (int back = 0; back < 3 && at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
         ++back)
        --at;
    return at;
}
// Written where the game waits for any key, when a player types at a terminal.
constexpr std::string_view kAnyKeyPrompt = "(Enter) ";

}  // namespace

LineConsole::LineConsole(int input, int output)
    : input_(input), output_(output), inputIsTerminal_(::isatty(input) == 1) {}

void LineConsole::Present(const ScreenImage& image) {
    cursorVisible_ = image.cursorVisible;
}

KeyEvent LineConsole::WaitKey(int) {
    if (outputGone_ || signals_.QuitRequested()) return Quit();
    // The game hides the cursor wherever any key will do, and shows it at
    // the command prompt.
    const std::optional<KeyPress> ready = lines_.KeyWithoutLine(cursorVisible_);
    if (!ready) {
        if (cursorVisible_) lines_.OpenPrompt();
        Flush();
        if (!cursorVisible_ && inputIsTerminal_) Write(kAnyKeyPrompt);
    }
    std::optional<KeyPress> key = ready;
    if (!key) {
        if (std::optional<std::string> line = NextLine()) {
            key = lines_.Answer(std::move(*line), lineCut_, cursorVisible_,
                                cursorVisible_ && !inputIsTerminal_);
        } else {
            // Ends the short prompt's line, as the end of the prompt's.
            if (!cursorVisible_ && inputIsTerminal_) Write("\n");
            key = lines_.AtEndOfInput(cursorVisible_);
        }
    }
    Flush();
    return key ? Key(*key) : Quit();
}

std::optional<std::string> LineConsole::NextLine() {
    for (;;) {
        std::optional<std::string> line = ReadRawLine();
        if (!line) return line;
        if (!IsComment(*line)) return WithoutTrailingWhiteSpace(std::move(*line));
    }
}

std::optional<std::string> LineConsole::ReadRawLine() {
    lineCut_ = false;
    for (;;) {
        const auto end = buffered_.find('\n');
        if (skippingRest_) {
            // The rest of a line cut short: dropped as it comes.
            if (end == std::string::npos) {
                buffered_.clear();
            } else {
                buffered_.erase(0, end + 1);
                skippingRest_ = false;
                continue;
            }
        } else if (end != std::string::npos && end <= kLongestInputLine) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        } else if (buffered_.size() > kLongestInputLine) {
            // Its head is the line; the rest, this too, is passed over up
            // to the newline.
            std::string line = buffered_.substr(0, CutPoint(buffered_, kLongestInputLine));
            skippingRest_ = true;
            lineCut_ = true;
            return line;
        }
        if (inputEnded_) {
            if (buffered_.empty()) return std::nullopt;
            // A last line without its newline still counts.
            return std::exchange(buffered_, std::string());
        }
        if (!signals_.WaitReadable(input_)) return std::nullopt;
        char chunk[4096];
        const ssize_t count = ::read(input_, chunk, sizeof chunk);
        if (count > 0) {
            buffered_.append(chunk, static_cast<std::size_t>(count));
        } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
            inputEnded_ = true;
        }
    }
}

void LineConsole::Finish(const std::vector<std::string>& closingLines) {
    lines_.ClosingLines(closingLines);
    Flush();
}

void LineConsole::Flush() {
    for (const SaidText& piece : lines_.Take()) Write(piece.text);
}

void LineConsole::Write(std::string_view utf8) {
    while (!outputGone_ && !utf8.empty()) {
        const ssize_t written = ::write(output_, utf8.data(), utf8.size());
        if (written > 0) {
            utf8.remove_prefix(static_cast<std::size_t>(written));
        } else if (written == 0 || errno != EINTR) {
            // A full disk, or the reader gone: the game ends at its next
            // wait for a key, as END ends it, and its caller reports it.
            outputError_ = written == 0 ? EIO : errno;
            outputGone_ = true;
        }
    }
}

}  // namespace vartomel

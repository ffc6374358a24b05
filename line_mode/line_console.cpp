#include "line_mode/line_console.hpp"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "commands/command_table.hpp"
#include "platform/cp852.hpp"
#include "world/item_table.hpp"

namespace vartomel {

namespace {

constexpr KeyPress kEnter{13, 0};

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

// Said after a command whose line was longer than the console reads.
constexpr std::string_view kLineCut = "Řádek byl delší než 4096 bajtů: jeho zbytek byl vynechán.";
static_assert(LineConsole::kLongestInputLine == 4096);

// Where a line of UTF-8 is cut to at most `most` bytes: never inside a
// character.
std::size_t CutPoint(std::string_view text, std::size_t most) {
    std::size_t at = most;
    for (int back = 0; back < 3 && at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
         ++back)
        --at;
    return at;
}
constexpr std::string_view kNothing = "-";

// Written where the game waits for any key, when a player types at a terminal.
constexpr std::string_view kAnyKeyPrompt = "(Enter) ";

std::string_view WithoutTrailingBlanks(std::string_view text) {
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace

LineConsole::LineConsole(int input, int output)
    : input_(input), output_(output), inputIsTerminal_(::isatty(input) == 1) {}

void LineConsole::Present(const ScreenImage& image) {
    cursorVisible_ = image.cursorVisible;
}

KeyEvent LineConsole::WaitKey(int) {
    if (outputGone_ || signals_.QuitRequested()) return Quit();
    if (!pending_.empty()) {
        const KeyPress key = pending_.front();
        pending_.pop_front();
        return Key(key);
    }
    // The game hides the cursor wherever any key will do, and shows it at
    // the command prompt.
    return cursorVisible_ ? StartCommand() : AnswerAnyKey();
}

KeyEvent LineConsole::AnswerAnyKey() {
    const bool moreToCome = std::exchange(moreToCome_, false);
    if (silentSoFar_ || heldCommand_) return Key(kEnter);
    if (inputIsTerminal_) Write(kAnyKeyPrompt);
    std::optional<std::string> line = NextLine();
    if (!line) {
        // Ends the short prompt's line, as StartCommand ends the prompt's.
        if (inputIsTerminal_) Write("\n");
        // The rest of what the command brought is still shown; the game
        // ends at its next wait.
        return moreToCome ? Key(kEnter) : Quit();
    }
    if (!line->empty()) {
        heldCommand_ = std::move(line);
        heldCommandCut_ = lineCut_;
    }
    return Key(kEnter);
}

KeyEvent LineConsole::StartCommand() {
    ForgetMessage();
    if (world_ != nullptr) WriteLine(SightLine());
    Write(TranscriptWriter::kCommandMark);
    // A command kept from a wait for any key was typed before this prompt,
    // so it is written after it even where a terminal echoed it.
    const bool held = heldCommand_.has_value();
    std::optional<std::string> line = std::move(heldCommand_);
    heldCommand_.reset();
    if (!line) line = NextLine();
    if (!line) {
        // Ends the prompt's line, so that what follows starts a line of its own.
        Write("\n");
        return Quit();
    }
    if (held || !inputIsTerminal_) Write(*line + "\n");
    if (held ? heldCommandCut_ : lineCut_) WriteLine(kLineCut);
    for (const char byte : Utf8ToCp852(*line)) {
        const auto character = static_cast<std::uint8_t>(byte);
        // A tab is sent as the Tab key, which the command line takes as a blank.
        if ((character >= 32 && character != 127) || character == '\t')
            pending_.push_back(KeyPress{character, 0});
    }
    pending_.push_back(kEnter);
    const KeyPress key = pending_.front();
    pending_.pop_front();
    return Key(key);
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

std::string LineConsole::SightLine() const {
    const World& world = *world_;
    std::string exits;
    for (int direction = 1; direction <= kDirections; ++direction) {
        if (world.CurrentLocation.Exit(direction) == 0) continue;
        if (!exits.empty()) exits += ' ';
        exits += DirectionLetter(direction);
    }
    const auto names = [&world](const auto& list, bool onlyListed) {
        std::string text;
        for (const Int16LE& entry : list) {
            const ItemNumber item = entry.Get();
            if (item == 0) break;
            if (onlyListed && world.items.unlisted[ItemIndex(item, "unlisted")] != 0) continue;
            if (!text.empty()) text += ", ";
            text += Cp852ToUtf8(ItemName(world.items, item).View());
        }
        return text.empty() ? std::string(kNothing) : text;
    };
    const EngineTexts& texts = *texts_;
    return Cp852ToUtf8(texts[EngineText::kExitsTitle]) + ": " +
           (exits.empty() ? std::string(kNothing) : exits) + " | " +
           Cp852ToUtf8(texts[EngineText::kVisibleTitle]) + ": " +
           names(world.CurrentLocation.items, true) + " | " +
           Cp852ToUtf8(texts[EngineText::kInventoryTitle]) + ": " +
           names(world.hero.carried, false);
}

void LineConsole::MessageLine(std::string_view line) {
    silentSoFar_ = false;
    const std::string_view text = WithoutTrailingBlanks(line);
    if (!text.empty() && text != kSeparatorLine) {
        lastMessage_ = text;
        ++messageLines_;
    }
    transcript_.MessageLine(line);
    Write(transcript_.Take());
}

void LineConsole::Prompt(std::string_view text) {
    silentSoFar_ = false;
    // A prompt that only says again what the command's message of one line
    // said (the not-found texts and the way that is not there, with
    // "Zmáčkni klávesu." after them) is not printed a second time.
    const std::string_view prompt = WithoutTrailingBlanks(text);
    const bool repeats =
        messageLines_ == 1 && prompt.starts_with(lastMessage_) &&
        (prompt.size() == lastMessage_.size() || prompt[lastMessage_.size()] == ' ');
    ForgetMessage();
    if (repeats) return;
    transcript_.Prompt(text);
    Write(transcript_.Take());
}

void LineConsole::ForgetMessage() {
    lastMessage_.clear();
    messageLines_ = 0;
}

void LineConsole::MoreToCome() {
    moreToCome_ = true;
}

void LineConsole::HelpLine(std::string_view line) {
    transcript_.TextLine(line);
    Write(transcript_.Take());
}

void LineConsole::Finish(const std::vector<std::string>& closingLines) {
    for (const std::string& line : closingLines) transcript_.TextLine(line);
    Write(transcript_.Take());
}

void LineConsole::WriteLine(std::string_view utf8) {
    Write(std::string(utf8) + "\n");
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

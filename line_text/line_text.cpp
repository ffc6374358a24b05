#include "line_text/line_text.hpp"

#include <utility>

#include "commands/command_table.hpp"
#include "platform/cp852.hpp"
#include "world/item_table.hpp"

namespace vartomel {

namespace {

constexpr KeyPress kEnter{13, 0};
constexpr std::string_view kNothing = "-";

std::string_view WithoutTrailingBlanks(std::string_view text) {
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string Listed(const std::vector<std::string>& names) {
    if (names.empty()) return std::string(kNothing);
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text;
}

}  // namespace

std::optional<KeyPress> LineText::KeyWithoutLine(bool cursorVisible, bool answerAnyKey) {
    if (!pending_.empty()) {
        const KeyPress key = pending_.front();
        pending_.pop_front();
        return key;
    }
    if (cursorVisible) {
        if (!heldCommand_) return std::nullopt;
        // A command kept from a wait for any key was typed before this
        // prompt, so it is said after it even where a terminal echoed it.
        OpenPrompt();
        std::string line = std::move(*heldCommand_);
        heldCommand_.reset();
        return TypeLine(line, heldCommandCut_, true);
    }
    if (!answerAnyKey) return std::nullopt;
    if (silentSoFar_ || heldCommand_) {
        moreToCome_ = false;
        return kEnter;
    }
    return std::nullopt;
}

void LineText::OpenPrompt() {
    if (promptOpen_) return;
    ForgetMessage();
    if (world_ != nullptr) Say(Said::kSight, SightLine(SightNow()) + "\n");
    Say(Said::kCommand, std::string(TranscriptWriter::kCommandMark));
    promptOpen_ = true;
}

KeyPress LineText::Answer(std::string line, bool cut, bool cursorVisible, bool echo) {
    if (cursorVisible) {
        OpenPrompt();
        return TypeLine(line, cut, echo);
    }
    moreToCome_ = false;
    if (!line.empty()) {
        heldCommand_ = std::move(line);
        heldCommandCut_ = cut;
    }
    return kEnter;
}

std::optional<KeyPress> LineText::AtEndOfInput(bool cursorVisible) {
    if (cursorVisible) {
        // Ends the prompt's line, so that what follows starts a line of its own.
        AnsweredOnScreen();
        return std::nullopt;
    }
    // The rest of what the command brought is still said; the game ends at
    // its next wait.
    if (std::exchange(moreToCome_, false)) return kEnter;
    return std::nullopt;
}

void LineText::AnsweredOnScreen() {
    if (!std::exchange(promptOpen_, false)) return;
    said_.push_back({Said::kCommand, "\n"});
}

KeyPress LineText::TypeLine(const std::string& line, bool cut, bool echo) {
    promptOpen_ = false;
    if (echo) Say(Said::kCommand, line + "\n");
    if (cut) Say(Said::kCommand, std::string(kLineCut) + "\n");
    for (const char byte : Utf8ToCp852(line)) {
        const auto character = static_cast<std::uint8_t>(byte);
        // A tab is sent as the Tab key, which the command line takes as a blank.
        if ((character >= 32 && character != 127) || character == '\t')
            pending_.push_back(KeyPress{character, 0});
    }
    pending_.push_back(kEnter);
    const KeyPress key = pending_.front();
    pending_.pop_front();
    return key;
}

Sight LineText::SightNow() const {
    Sight sight;
    if (world_ == nullptr) return sight;
    const World& world = *world_;
    for (int direction = 1; direction <= kDirections; ++direction) {
        if (world.CurrentLocation.Exit(direction) == 0) continue;
        if (!sight.exits.empty()) sight.exits += ' ';
        sight.exits += DirectionLetter(direction);
    }
    const auto names = [&world](const auto& list, bool onlyListed) {
        std::vector<std::string> listed;
        for (const Int16LE& entry : list) {
            const ItemNumber item = entry.Get();
            if (item == 0) break;
            if (onlyListed && world.items.unlisted[ItemIndex(item, "unlisted")] != 0) continue;
            listed.push_back(Cp852ToUtf8(ItemName(world.items, item).View()));
        }
        return listed;
    };
    sight.visible = names(world.CurrentLocation.items, true);
    sight.carried = names(world.hero.carried, false);
    return sight;
}

std::string LineText::ExitsLine(const Sight& sight) const {
    if (texts_ == nullptr) return {};
    return Cp852ToUtf8((*texts_)[EngineText::kExitsTitle]) + ": " +
           (sight.exits.empty() ? std::string(kNothing) : sight.exits);
}

std::string LineText::SightLine(const Sight& sight) const {
    if (texts_ == nullptr) return {};
    const EngineTexts& texts = *texts_;
    return ExitsLine(sight) + " | " + Cp852ToUtf8(texts[EngineText::kVisibleTitle]) + ": " +
           Listed(sight.visible) + " | " + Cp852ToUtf8(texts[EngineText::kInventoryTitle]) + ": " +
           Listed(sight.carried);
}

void LineText::MessageLine(std::string_view line) {
    silentSoFar_ = false;
    const std::string_view text = WithoutTrailingBlanks(line);
    if (!text.empty() && text != kSeparatorLine) {
        lastMessage_ = text;
        ++messageLines_;
    }
    transcript_.MessageLine(line);
    Say(Said::kStory, transcript_.Take());
}

void LineText::Prompt(std::string_view text) {
    silentSoFar_ = false;
    // A prompt that only says again what the command's message of one line
    // said (the not-found texts and the way that is not there, with
    // "Zmáčkni klávesu." after them) is not said a second time.
    const std::string_view prompt = WithoutTrailingBlanks(text);
    const bool repeats =
        messageLines_ == 1 && prompt.starts_with(lastMessage_) &&
        (prompt.size() == lastMessage_.size() || prompt[lastMessage_.size()] == ' ');
    ForgetMessage();
    if (repeats) return;
    transcript_.Prompt(text);
    Say(Said::kPrompt, transcript_.Take());
}

void LineText::HelpLine(std::string_view line) {
    transcript_.TextLine(line);
    Say(Said::kStory, transcript_.Take());
}

void LineText::MoreToCome() {
    moreToCome_ = true;
}

void LineText::ClosingLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) transcript_.TextLine(line);
    Say(Said::kStory, transcript_.Take());
}

void LineText::Say(Said said, std::string text) {
    if (text.empty()) return;
    // Text of the game while the prompt waits (the help called up on the
    // page's screen): the prompt's line ends first.
    if (said != Said::kCommand) AnsweredOnScreen();
    said_.push_back({said, std::move(text)});
}

void LineText::ForgetMessage() {
    lastMessage_.clear();
    messageLines_ = 0;
}

}  // namespace vartomel

#include "player/key_recording.hpp"

#include "platform/cp852.hpp"

namespace vartomel {

namespace {

constexpr KeyPress kEnter{13, 0};

// A line of keys: Enter for each pause for any key since the last line,
// then the key.
ScriptLine KeysLine(std::size_t enters, KeyPress key) {
    ScriptLine line{0, {}, true, std::vector<KeyPress>(enters, kEnter)};
    if (key.character != 0 || key.scanCode != 0) line.keys.push_back(key);
    return line;
}

}  // namespace

void KeyRecording::CloseLine() {
    if (open_.keys.empty()) return;
    open_.lineNumber = lines_.size() + 1;
    lines_.push_back(std::move(open_));
    open_ = {0, {}, false, {}};
}

void KeyRecording::Note(bool anyKey, KeyPress key) {
    ++keys_;
    if (!anyKey) {
        // The pauses before this prompt are answered with Enter by the feed.
        if (open_.keys.empty()) enters_ = 0;
        open_.keys.push_back(key);
        if (key.character >= 0x20 && key.character != 0x7F)
            AppendUtf8(open_.text, Cp852ToUnicode(key.character));
        if (key == kEnter) CloseLine();
        return;
    }
    CloseLine();
    if (key == kEnter) {
        ++enters_;
        return;
    }
    lines_.push_back(KeysLine(enters_, key));
    lines_.back().lineNumber = lines_.size();
    enters_ = 0;
}

std::vector<ScriptLine> KeyRecording::Script() const {
    std::vector<ScriptLine> script = lines_;
    if (!open_.keys.empty()) script.push_back(open_);
    if (enters_ > 0 && open_.keys.empty()) script.push_back(KeysLine(enters_, {}));
    return script;
}

}  // namespace vartomel

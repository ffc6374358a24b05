#include "screen/line_editor.hpp"

#include <array>

#include "platform/console.hpp"
#include "screen/keyboard.hpp"
#include "screen/toolkit.hpp"

namespace vartomel {

namespace {

constexpr int kSlots = 80;
constexpr std::uint8_t kEnter = 13, kEscape = 27, kBackspace = 8, kTab = 9;

class LineEditor {
  public:
    LineEditor(Display& display, std::string_view initialText) : screen_(display.screen) {
        const std::size_t length =
            std::min(initialText.size(), static_cast<std::size_t>(kEditLineMaxLength));
        for (std::size_t i = 0; i < length; ++i)
            slots_[i + 1] = static_cast<std::uint8_t>(initialText[i]);
        // Must be taken before the initial text is written, as Write moves the cursor.
        startColumn_ = screen_.CursorColumn();
        length_ = static_cast<int>(length);
        if (length_ > 0) screen_.Write(initialText.substr(0, length));
        position_ = length_ + 1;
    }

    // Handles one key; false once Enter or Escape ended the editing.
    bool Handle(std::uint8_t character, std::uint8_t extended) {
        if (character == kEnter || character == kEscape) return false;
        if (character == 0 && extended == scan::kHome) {
            position_ = 1;
            MoveCursor();
        } else if (character == 0 && extended == scan::kEnd) {
            position_ = length_ + 1;
            MoveCursor();
        } else if (character == 0 && extended == scan::kLeft) {
            if (position_ > 1) {
                --position_;
                MoveCursor();
            }
        } else if (character == 0 && extended == scan::kRight) {
            if (position_ <= length_) {
                ++position_;
                MoveCursor();
            }
        } else if (character >= 32 || character == kTab) {
            // A tab separates words as a blank does, so it is typed as one.
            if (length_ < kEditLineMaxLength)
                Insert(character == kTab ? std::uint8_t{' '} : character);
        } else if (character == kBackspace) {
            if (length_ > 0 && position_ > 1) DeleteBefore();
        } else if (character == 0 && extended == scan::kDelete) {
            if (length_ > 0 && position_ <= length_) DeleteAt();
        }
        return true;
    }

    // Collects the slots up to the first 0, without using length_; this relies on the shifts
    // keeping 0 in the slots after the line.
    std::string Line() const {
        std::string line;
        for (int k = 1; k <= kSlots && slots_[static_cast<std::size_t>(k)] != 0; ++k)
            line += static_cast<char>(slots_[static_cast<std::size_t>(k)]);
        return line;
    }

  private:
    std::uint8_t& Slot(int k) { return slots_[static_cast<std::size_t>(k)]; }

    // Position 1 is the start column itself: with start column 3, position 5 is column 7.
    void MoveCursor() { screen_.MoveCursor(startColumn_ + position_ - 1, screen_.CursorRow()); }

    void WriteLine() {
        for (int k = 1; k <= length_; ++k) screen_.WriteChar(Slot(k));
    }

    void Insert(std::uint8_t character) {
        // Runs from the top down so that no slot is overwritten before it is copied. Inserting b
        // at position 2 of "ac" moves c to slot 3, then puts b in slot 2.
        for (int k = kSlots; k > position_; --k) Slot(k) = Slot(k - 1);
        Slot(position_) = character;
        ++length_;
        ++position_;
        screen_.MoveCursor(startColumn_, screen_.CursorRow());
        WriteLine();
        MoveCursor();
    }

    void DeleteBefore() {
        // Pulls the rest of the line one slot left over the character before the cursor: "abc" at
        // position 3 becomes "ac" at position 2. The caller ensures position_ is above 1, so slot
        // 0 is not written.
        for (int k = position_; k <= kSlots; ++k) Slot(k - 1) = Slot(k);
        --position_;
        --length_;
        Redraw();
    }

    void DeleteAt() {
        // Removes the character under the cursor, so position_ stays: "abc" at position 2 becomes
        // "ac".
        for (int k = position_ + 1; k <= kSlots; ++k) Slot(k - 1) = Slot(k);
        --length_;
        Redraw();
    }

    // Call only after length_ was reduced: the length_ + 1 blanks then cover the old line,
    // including the last character that the shorter line no longer overwrites.
    void Redraw() {
        screen_.MoveCursor(startColumn_, screen_.CursorRow());
        screen_.Write(std::string(static_cast<std::size_t>(length_ + 1), ' '));
        screen_.MoveCursor(startColumn_, screen_.CursorRow());
        WriteLine();
        MoveCursor();
    }

    TextScreen& screen_;
    // Slot k at index k; index 0 unused; slots after the line hold 0.
    std::array<std::uint8_t, kSlots + 1> slots_{};
    int startColumn_ = 1;
    int length_ = 0;
    // Between 1 and length_ + 1.
    int position_ = 1;
};

}  // namespace

std::string EditLine(Display& display, std::string_view initialText, std::uint8_t foreground,
                     std::uint8_t background) {
    SetCursorShape(display.screen, kInputCursorShape);
    // The colours must be set before the editor is built, because its constructor already writes
    // the initial text.
    SetColours(display.screen, foreground, background);
    LineEditor editor(display, initialText);
    for (;;) {
        const std::uint8_t character = ReadKeyWithClock(display);
        display.keys.LastKey = character;
        if (!editor.Handle(character, display.keys.ExtendedKeyCode)) break;
    }
    SetCursorShape(display.screen, kHiddenCursorShape);
    // Escape and Enter on an empty line both return an empty string; LastKey still tells the
    // caller which it was.
    return display.keys.LastKey == kEscape ? std::string() : editor.Line();
}

}  // namespace vartomel

/*
 * Fed bytes collect in one buffer, and Next takes a single key off its front, either by matching
 * an escape sequence against a merged table or by assembling a UTF-8 character. An empty result
 * means the buffer is empty or holds an unfinished beginning, which is kept for the next Feed to
 * complete.
 */
#include "platform/terminal_input.hpp"

#include <algorithm>

#include "platform/curses_keys.hpp"
#include "platform/key_codes.hpp"

namespace vartomel {

KeyDecoder::KeyDecoder(const std::vector<TerminalControls::Key>& terminalKeys)
    : keys_(terminalKeys) {
    for (const KeySequence& alternate : AlternateKeySequences()) {
        // The terminal's own entry wins: an alternate with the same bytes is left out, whatever
        // its key code.
        const bool known = std::any_of(keys_.begin(), keys_.end(), [&](const auto& key) {
            return key.sequence == alternate.sequence;
        });
        if (!known) keys_.push_back({alternate.sequence, alternate.keyCode});
    }
}

std::optional<KeyDecoder::Decoded> KeyDecoder::Next(bool nothingMoreComing) {
    while (!pending_.empty()) {
        const auto first = static_cast<unsigned char>(pending_[0]);
        if (first == 0x1B) {
            const TerminalControls::Key* found = nullptr;
            bool longer = false;
            for (const TerminalControls::Key& key : keys_) {
                // The longest complete match wins, whatever the table order.
                if (pending_.compare(0, key.sequence.size(), key.sequence) == 0) {
                    if (found == nullptr || key.sequence.size() > found->sequence.size())
                        found = &key;
                } else if (key.sequence.compare(0, pending_.size(), pending_) == 0) {
                    longer = true;  // what came so far begins this sequence
                }
            }
            // A complete match is taken at once, even when a longer sequence could still follow.
            if (found != nullptr) {
                const auto code = static_cast<wint_t>(found->keyCode);
                pending_.erase(0, found->sequence.size());
                return Decoded{keycode::kKeyCode, code};
            }
            if (longer && !nothingMoreComing) return std::nullopt;
            // Only the Escape goes; the bytes behind it stay and are decoded by later calls.
            pending_.erase(0, 1);
            return Decoded{keycode::kCharacter, 0x1B};
        }
        // A UTF-8 character.
        const int length = first < 0x80             ? 1
                           : (first & 0xE0) == 0xC0 ? 2
                           : (first & 0xF0) == 0xE0 ? 3
                           : (first & 0xF8) == 0xF0 ? 4
                                                    : 0;
        if (length == 0) {
            pending_.erase(0, 1);  // not the first byte of a character
            continue;
        }
        // The mask keeps the first byte's payload bits: for C4 8D it is 0x7F >> 2 = 0x1F, leaving
        // 0x04, and the loop makes (0x04 << 6) | 0x0D = 0x10D.
        char32_t code = length == 1 ? first : first & (0x7F >> length);
        int have = 1;
        while (have < length && have < static_cast<int>(pending_.size()) &&
               (static_cast<unsigned char>(pending_[static_cast<std::size_t>(have)]) & 0xC0) ==
                   0x80) {
            code = (code << 6) |
                   (static_cast<unsigned char>(pending_[static_cast<std::size_t>(have)]) & 0x3F);
            ++have;
        }
        if (have < length) {
            if (have == static_cast<int>(pending_.size()) && !nothingMoreComing)
                return std::nullopt;  // the rest of it is still on its way
            // The byte that broke the character off stays and is tried as a new beginning: C4
            // followed by 'a' loses C4 and yields 'a'.
            pending_.erase(0, static_cast<std::size_t>(have));  // broken: dropped
            continue;
        }
        pending_.erase(0, static_cast<std::size_t>(length));
        return Decoded{keycode::kCharacter, static_cast<wint_t>(code)};
    }
    return std::nullopt;
}

}  // namespace vartomel

#include "terminal/terminal_input.hpp"

#include <algorithm>

#include "terminal/curses_keys.hpp"
#include "terminal/key_codes.hpp"

namespace vartomel {

namespace {

constexpr char kEscape = '\033';
// What an xterm-like terminal sends around pasted text once the game has
// asked for it (DECSET 2004).
constexpr std::string_view kPasteStart = "\033[200~";
constexpr std::string_view kPasteEnd = "\033[201~";

bool BeginsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// What came so far is the beginning of the longer sequence.
bool BeginsLonger(std::string_view sofar, std::string_view sequence) {
    return sofar.size() < sequence.size() && sequence.substr(0, sofar.size()) == sofar;
}

bool IsControl(wint_t character) {
    return character < 0x20 || (character >= 0x7F && character < 0xA0);
}

}  // namespace

KeyDecoder::KeyDecoder(const std::vector<TerminalControls::Key>& terminalKeys)
    : keys_(terminalKeys) {
    for (const KeySequence& alternate : AlternateKeySequences()) {
        const bool known = std::any_of(keys_.begin(), keys_.end(), [&](const auto& key) {
            return key.sequence == alternate.sequence;
        });
        if (!known) keys_.push_back({alternate.sequence, alternate.keyCode});
    }
}

std::optional<KeyDecoder::Decoded> KeyDecoder::Next(bool nothingMoreComing) {
    for (;;) {
        if (skipping_ != Skip::kNone && !SkipSome(nothingMoreComing)) return std::nullopt;
        if (pending_.empty()) {
            // A paste whose end never came is over when the input pauses.
            if (nothingMoreComing) pasting_ = false;
            return std::nullopt;
        }
        bool consumed = false;
        const auto decoded = pending_[0] == kEscape ? NextEscape(nothingMoreComing, consumed)
                                                    : NextCharacter(nothingMoreComing, consumed);
        if (decoded) {
            if (!pasting_ || (decoded->status == keycode::kCharacter && !IsControl(decoded->key)))
                return decoded;
            continue;  // a key or a control in a paste
        }
        if (!consumed) return std::nullopt;  // the rest is still on its way
    }
}

std::optional<KeyDecoder::Decoded> KeyDecoder::NextEscape(bool nothingMoreComing, bool& consumed) {
    const std::string_view sofar = pending_;
    for (const std::string_view marker : {kPasteStart, kPasteEnd}) {
        if (BeginsWith(sofar, marker)) {
            pasting_ = marker == kPasteStart;
            pending_.erase(0, marker.size());
            consumed = true;
            return std::nullopt;
        }
    }
    const TerminalControls::Key* found = nullptr;
    bool longer = BeginsLonger(sofar, kPasteStart) || BeginsLonger(sofar, kPasteEnd);
    for (const TerminalControls::Key& key : keys_) {
        if (BeginsWith(sofar, key.sequence)) {
            if (found == nullptr || key.sequence.size() > found->sequence.size()) found = &key;
        } else if (BeginsLonger(sofar, key.sequence)) {
            longer = true;
        }
    }
    if (found != nullptr) {
        const auto code = static_cast<wint_t>(found->keyCode);
        pending_.erase(0, found->sequence.size());
        consumed = true;
        return Decoded{keycode::kKeyCode, code};
    }
    if (longer && !nothingMoreComing) return std::nullopt;

    // Not a key: a control sequence to drop, or Escape as a key of its own.
    consumed = true;
    if (sofar.size() >= 2) {
        switch (sofar[1]) {
            case '[':  // CSI
                skipping_ = Skip::kCsi;
                skipped_ = 2;
                pending_.erase(0, 2);
                return std::nullopt;
            case ']':  // OSC
            case 'P':  // DCS
            case 'X':  // SOS
            case '^':  // PM
            case '_':  // APC
                skipping_ = Skip::kString;
                skipped_ = 2;
                pending_.erase(0, 2);
                return std::nullopt;
            case 'O':  // SS3 and the one character it shifts
                if (sofar.size() >= 3 && sofar[2] >= 0x20 && sofar[2] <= 0x7E) {
                    pending_.erase(0, 3);
                    return std::nullopt;
                }
                break;
            default:
                break;
        }
    }
    pending_.erase(0, 1);
    return Decoded{keycode::kCharacter, 0x1B};
}

std::optional<KeyDecoder::Decoded> KeyDecoder::NextCharacter(bool nothingMoreComing,
                                                             bool& consumed) {
    consumed = true;
    const auto first = static_cast<unsigned char>(pending_[0]);
    if (first < 0x80) {
        pending_.erase(0, 1);
        return Decoded{keycode::kCharacter, first};
    }
    // The length a first byte gives, and the range of the second byte that
    // leaves out the overlong forms, the surrogates and what lies past
    // U+10FFFF.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        if (first == 0xE0) low = 0xA0;
        if (first == 0xED) high = 0x9F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        if (first == 0xF0) low = 0x90;
        if (first == 0xF4) high = 0x8F;
    } else {
        pending_.erase(0, 1);  // a continuation byte, or a first byte no character has
        return std::nullopt;
    }
    char32_t code = first & (0x7F >> length);
    std::size_t have = 1;
    while (have < length && have < pending_.size()) {
        const auto byte = static_cast<unsigned char>(pending_[have]);
        if (byte < (have == 1 ? low : 0x80) || byte > (have == 1 ? high : 0xBF)) {
            pending_.erase(0, have);  // not a character: what came of it is dropped
            return std::nullopt;
        }
        code = (code << 6) | (byte & 0x3F);
        ++have;
    }
    if (have < length) {
        if (!nothingMoreComing) {
            consumed = false;  // the rest of it is still on its way
            return std::nullopt;
        }
        pending_.erase(0, have);  // cut short: dropped
        return std::nullopt;
    }
    pending_.erase(0, length);
    return Decoded{keycode::kCharacter, static_cast<wint_t>(code)};
}

bool KeyDecoder::SkipSome(bool nothingMoreComing) {
    const std::size_t limit = skipping_ == Skip::kString ? kMaxStringBytes : kMaxSequenceBytes;
    std::size_t at = 0;
    bool ended = false;
    while (!ended && at < pending_.size()) {
        const auto byte = static_cast<unsigned char>(pending_[at]);
        const std::size_t before = at;
        switch (skipping_) {
            case Skip::kCsi:
                if (byte == '[' && skipped_ == 2) {
                    skipping_ = Skip::kOneByte;  // the Linux console's ESC [ [ x
                    ++at;
                } else if (byte >= 0x40 && byte <= 0x7E) {
                    ++at;  // the final byte
                    ended = true;
                } else if (byte >= 0x20 && byte <= 0x3F) {
                    ++at;  // a parameter or an intermediate
                } else {
                    ended = true;  // broken off: this byte is read anew
                }
                break;
            case Skip::kOneByte:
                ++at;
                ended = true;
                break;
            case Skip::kString:
                if (byte == 0x07 || byte == 0x18 || byte == 0x1A) {
                    ++at;  // BEL ends it as ST does; CAN and SUB cancel it
                    ended = true;
                } else if (byte == static_cast<unsigned char>(kEscape)) {
                    if (at + 1 < pending_.size()) {
                        // ST (ESC \) ends it; any other Escape begins something new.
                        if (pending_[at + 1] == '\\') at += 2;
                        ended = true;
                    } else if (nothingMoreComing) {
                        ++at;
                        ended = true;
                    } else {
                        pending_.erase(0, at);  // the Escape waits for what follows it
                        return false;
                    }
                } else {
                    ++at;
                }
                break;
            case Skip::kNone:
                ended = true;
                break;
        }
        skipped_ += at - before;
        if (skipped_ >= limit) ended = true;
    }
    pending_.erase(0, at);
    if (!ended && !nothingMoreComing) return false;
    // Over, or nothing more of it is coming.
    skipping_ = Skip::kNone;
    skipped_ = 0;
    return true;
}

}  // namespace vartomel

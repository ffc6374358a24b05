#pragma once
// The terminal console's key reader: turns the bytes a terminal sends into
// keys as curses reports them (a character, or a key code for a key that
// has a control sequence), for DecodeCursesKey to make PC keys of. It knows
// the sequences of the terminal's description and the common alternates; a
// byte that may begin a longer sequence waits for the rest until the caller
// says no more is coming (after a short delay: an Escape alone is a key).
//
// What is not a key never types anything: a UTF-8 sequence that is not a
// valid character (an overlong form such as C0 AF, a surrogate, a code past
// U+10FFFF, a stray or cut byte) is dropped, and a control sequence it does
// not know (a CSI sequence to its final byte, an OSC, DCS, SOS, PM or APC
// string to its terminator, an SS3 sequence) is read to its end and
// ignored. Such a sequence is dropped as it comes, never kept, and ends at
// the latest after a bound on its length or when no more input comes.
// Bracketed paste (ESC [200~ ... ESC [201~) types the characters pasted;
// the keys and controls in it (a line break, Escape) are dropped, so that a
// paste never runs or clears a command by itself.

#include <cstddef>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/terminal_output.hpp"

namespace vartomel {

class KeyDecoder {
  public:
    // The terminal's own sequences; each alternate one that the terminal
    // does not already use is added.
    explicit KeyDecoder(const std::vector<TerminalControls::Key>& terminalKeys);

    void Feed(std::string_view bytes) { pending_.append(bytes); }

    struct Decoded {
        int status;  // keycode::kCharacter or keycode::kKeyCode
        wint_t key;
        friend bool operator==(const Decoded&, const Decoded&) = default;
    };
    // The next key in what was fed. With nothing more to come, a beginning
    // that waits for more is taken as it is: an Escape, or a broken UTF-8
    // character or control sequence, which is dropped.
    std::optional<Decoded> Next(bool nothingMoreComing);

    // Bytes are waiting that may begin a longer key, or a control sequence
    // or a paste is not yet over.
    bool Waiting() const { return !pending_.empty() || skipping_ != Skip::kNone || pasting_; }

    // The longest control sequence skipped: CSI and SS3, and the strings
    // (OSC and the like, such as a window title).
    static constexpr std::size_t kMaxSequenceBytes = 256;
    static constexpr std::size_t kMaxStringBytes = 4096;

  private:
    // The part of an unknown control sequence still being dropped.
    enum class Skip {
        kNone,
        kCsi,      // parameters and intermediates, up to the final byte
        kOneByte,  // the last byte of the Linux console's ESC [ [ x
        kString,   // up to BEL or ST (ESC \)
    };
    std::optional<Decoded> NextEscape(bool nothingMoreComing, bool& consumed);
    std::optional<Decoded> NextCharacter(bool nothingMoreComing, bool& consumed);
    // Drops what belongs to the sequence being skipped; false when all of
    // pending_ went and the sequence may go on.
    bool SkipSome(bool nothingMoreComing);

    std::vector<TerminalControls::Key> keys_;
    std::string pending_;
    Skip skipping_ = Skip::kNone;
    std::size_t skipped_ = 0;  // bytes of the sequence being skipped so far
    bool pasting_ = false;     // between the start and the end of a bracketed paste
};

}  // namespace vartomel

#pragma once
// The terminal console's key reader: turns the bytes a terminal sends into
// keys as curses reports them (a character, or a key code for a key that
// has a control sequence), for DecodeCursesKey to make PC keys of. It knows
// the sequences of the terminal's description and the common alternates; a
// byte that may begin a longer sequence waits for the rest until the caller
// says no more is coming (after a short delay: an Escape alone is a key).

#include <cwchar>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal_output.hpp"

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
    // character, which is dropped.
    std::optional<Decoded> Next(bool nothingMoreComing);

    // Bytes are waiting that may begin a longer key.
    bool Waiting() const { return !pending_.empty(); }

  private:
    std::vector<TerminalControls::Key> keys_;
    std::string pending_;
};

}  // namespace vartomel

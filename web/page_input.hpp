#pragma once
// The keys of the web page: what the page's emulator sends for a key press
// or a piece of composed text (UTF-8, escape sequences for the function and
// cursor keys), decoded by the terminal's own key decoder into keys as the PC
// keyboard delivers them. The emulator sends each key's bytes in one piece,
// so an Escape alone is a key at once.

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "platform/console.hpp"
#include "terminal/terminal_input.hpp"

namespace vartomel {

// A wait for the page's input (web/web_console.cpp) returns its status, and
// apart from it writes where the page put the text typed: the address of a
// UTF-8 string the page allocated (malloc), which the caller frees. A module
// address is 32 bits wide and unsigned, so one at or above 2 GiB is an
// address like any other, never a status.
inline constexpr int kPageTimeout = 0;  // nothing typed before the timeout
inline constexpr int kPageTyped = 1;    // text typed, at the address
inline constexpr int kPageLeft = 2;     // the player leaves: the game ends as END does
inline constexpr int kPageLine = 3;     // a line typed in the line view, at the address

struct PageWait {
    KeyEvent::Kind kind;        // kKey for text typed (which may hold no key)
    std::uint32_t textAddress;  // with kKey: where the text is
    bool line = false;          // the text is a line of the line view, not keys
};

// Reads the page's answer; any status other than those above ends the game
// too. Text the page could not allocate (at address 0) throws std::bad_alloc.
PageWait ReadPageWait(int status, std::uint32_t textAddress);

class PageInput {
  public:
    PageInput();

    // Takes what the page sent; the keys it holds wait in order.
    void Feed(std::string_view bytes);

    // The next key, if one waits.
    std::optional<KeyPress> Next();

  private:
    KeyDecoder decoder_;
    std::deque<KeyPress> keys_;
};

}  // namespace vartomel

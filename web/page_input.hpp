#pragma once
// The keys of the web page: what the page's emulator sends for a key press
// or a piece of composed text (UTF-8, escape sequences for the function and
// cursor keys), decoded by the terminal's own key decoder into keys as the PC
// keyboard delivers them. The emulator sends each key's bytes in one piece,
// so an Escape alone is a key at once.

#include <deque>
#include <optional>
#include <string_view>

#include "platform/console.hpp"
#include "terminal/terminal_input.hpp"

namespace vartomel {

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

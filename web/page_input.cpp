#include "web/page_input.hpp"

#include <new>

#include "terminal/curses_keys.hpp"
#include "web/xterm_js_controls.hpp"

namespace vartomel {

PageWait ReadPageWait(int status, std::uint32_t textAddress) {
    switch (status) {
        case kPageTimeout:
            return {KeyEvent::Kind::kTimeout, 0};
        case kPageTyped:
            if (textAddress == 0) throw std::bad_alloc();
            return {KeyEvent::Kind::kKey, textAddress};
        case kPageLine:
            if (textAddress == 0) throw std::bad_alloc();
            return {KeyEvent::Kind::kKey, textAddress, true};
        default:
            return {KeyEvent::Kind::kQuit, 0};
    }
}

PageInput::PageInput() : decoder_(XtermJsControls().keys) {}

void PageInput::Feed(std::string_view bytes) {
    decoder_.Feed(bytes);
    // Decoded input that maps to no key is dropped.
    while (const auto decoded = decoder_.Next(true))
        if (const auto key = DecodeCursesKey(decoded->status, decoded->key)) keys_.push_back(*key);
}

std::optional<KeyPress> PageInput::Next() {
    if (keys_.empty()) return std::nullopt;
    const KeyPress key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace vartomel

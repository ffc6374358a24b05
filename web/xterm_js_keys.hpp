#pragma once
// What the page's emulator (xterm.js) sends for a key of the PC keyboard, the
// other way round from PageInput: a key with a scan code sends its sequence
// of the control table (XtermJsControls().keys), a character its UTF-8, with
// Enter as CR and Backspace as DEL. The page's tests type key scripts with
// it, so no table of the emulator's sequences is written again for them; the
// native tests check that PageInput reads every key back as the same key.

#include <optional>
#include <string>

#include "platform/console.hpp"

namespace vartomel {

// Nothing for a key the emulator has no bytes for (a scan code outside the
// table, a character 0, or 127, since DEL is what Backspace sends).
std::optional<std::string> XtermJsBytes(KeyPress key);

}  // namespace vartomel

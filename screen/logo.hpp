#pragma once
// The first screen of a run: the text of the logo file (a plain code page 852
// text despite its name) in white on black, a prompt on row 50, one key.

#include <string>

#include "packing/screen_text_limits.hpp"
#include "screen/display.hpp"

namespace vartomel {

// Shows the logo file at logoPath and waits for a key; leaves a
// cleared screen, white on black, with no cursor.
void ShowLogo(Display& display, const std::string& logoPath);

}  // namespace vartomel

#pragma once
// The first screen of a run: the text of the logo file (a plain code page 852
// text despite its name) in white on black, a prompt on row 50, one key.

#include <string>

#include "screen/display.hpp"

namespace vartomel {

// The logo file is read into a buffer of this size; bytes beyond it are not shown.
inline constexpr std::size_t kLogoBufferSize = 20000;

// Shows the logo file at logoPath and waits for a key; leaves a
// cleared screen, white on black, with no cursor.
void ShowLogo(Display& display, const std::string& logoPath);

}  // namespace vartomel

#pragma once
// The first screen of a run: the text of logo.kpf (a plain code page 852
// text despite its name) in white on black, a prompt on row 50, one key.

#include <string>

#include "screen/display.hpp"

namespace vartomel {

// logo.kpf is read into a buffer of this size; bytes beyond it are not shown.
inline constexpr std::size_t kLogoBufferSize = 20000;

// Shows the logo of dataDir + "logo.kpf" and waits for a key; leaves a
// cleared screen, white on black, with no cursor.
void ShowLogo(Display& display, const std::string& dataDir);

}  // namespace vartomel

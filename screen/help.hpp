#pragma once
#include "screen/display.hpp"

namespace vartomel {

// Shows help.txt over the screen until a key is pressed.
void ShowHelp(Display& display);

}  // namespace vartomel

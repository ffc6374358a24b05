#pragma once
// The demo world that `scripts/play` plays: a few places, items and texts,
// enough to see every panel of the screen at work.

#include "compile/world_files.hpp"

namespace vartomel {

WorldFiles DemoWorld();
// The demo's logo text, code page 852.
std::string DemoLogo();
// The demo's help.txt, code page 852.
std::string DemoHelp();

}  // namespace vartomel

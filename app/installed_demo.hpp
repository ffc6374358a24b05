#pragma once
// The demo world an installed vartomel ships, and the player's own copy of
// it that `vartomel --demo` plays, so that the installed files stay as the
// package left them and each player keeps a saved position of their own.

#include <string>

namespace vartomel {

// The installed demo: the folder share/vartomel/demo that stands to the
// program's own folder as the install's data folder stands to its bin
// folder (/usr/share/vartomel/demo for /usr/bin/vartomel), with a trailing
// separator.
std::string InstalledDemoDirectory();

// The player's copy: ${XDG_DATA_HOME:-$HOME/.local/share}/vartomel/demo/
// (an XDG_DATA_HOME that is no absolute path is passed over, as the XDG
// rules ask). The same folder scripts/play plays the demo in.
std::string PlayerDemoDirectory();

// Makes the player's copy when it holds no world yet (the first start),
// copying the installed demo's files into it, and returns it. A copy made
// before is played as it is, with its saved position.
std::string PreparePlayerDemo();

}  // namespace vartomel

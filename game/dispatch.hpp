#pragma once
#include <string_view>

#include "session/game.hpp"

namespace vartomel {

// Lets the player edit the command that a printable key began (or shows the
// last one again for a repeat), cuts it into Verb and ObjectName, and runs it
// through every verb test in order; a line nothing takes earns the refusal.
void DispatchCommand(Game& game);

// The same for a line that was typed elsewhere (a program playing the game):
// the line is taken as the editor would have returned it and runs through
// the same tests. Neither the prompt nor the editor is shown.
void RunCommandLine(Game& game, std::string_view line);

// The same for a line that was typed elsewhere (a program playing the game):
// the line is taken as the editor would have returned it and runs through
// the same tests. Neither the prompt nor the editor is shown.
void RunCommandLine(Game& game, std::string_view line);

}  // namespace vartomel

#pragma once
// The fixed texts of the player commands, in code page 852.

#include "platform/cp852.hpp"

namespace vartomel::texts {

inline constexpr auto kNoWay = Cp852("Tak tam to teda nejde.");
inline constexpr auto kNoWayPrompt = Cp852("Tak tam to teda nejde. Zmáčkni klávesu.");

inline constexpr auto kNothingToTake = Cp852("Nic takového na sebrání tu není.");
inline constexpr auto kNothingToTakePrompt =
    Cp852("Nic takového na sebrání tu není. Zmáčkni klávesu.");
// Also the answer when the location lists a creature name but FindCreature has no record there.
inline constexpr auto kNothingHere = Cp852("Nic takového tu není.");
inline constexpr auto kNothingHerePrompt = Cp852("Nic takového tu není. Zmáčkni klávesu.");
inline constexpr auto kNothingCarried = Cp852("Nic takového nemáš u sebe.");
inline constexpr auto kNothingCarriedPrompt = Cp852("Nic takového nemáš u sebe. Zmáčkni klávesu.");

// ZPĚT, in the CPU panel: the command taken back follows the first.
inline constexpr auto kTakenBack = Cp852("Vráceno: ");
inline constexpr auto kNothingToTakeBack = Cp852("Není co vrátit.");

}  // namespace vartomel::texts

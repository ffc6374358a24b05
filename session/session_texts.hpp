#pragma once
// The fixed texts of the story screens, in code page 852.

#include "platform/cp852.hpp"

namespace vartomel::texts {

// The prompts of the story screens, over the CPU panel's waiting text.
inline constexpr auto kIntroPrompt = Cp852("Zmáčkni klávesu pro START.                      ");
inline constexpr auto kEndingPrompt = Cp852("Zmáčkni klávesu pro KONEC DEMA.                 ");
inline constexpr auto kDeathPrompt = Cp852("Bohužel jsi ZAŘVAL !  Zmáčkni klávesu.");
inline constexpr auto kPausePrompt = Cp852("To ještě není všechno. Zmáčkni něco.             ");
// The CPU panel of the new game after a death, once the intro is over.
inline constexpr auto kTakeBackAfterDeath = Cp852("ZPĚT vrátí poslední tah.");
static_assert(kIntroPrompt.size() == 48 && kEndingPrompt.size() == 48);
static_assert(kDeathPrompt.size() == 38 && kPausePrompt.size() == 49);

}  // namespace vartomel::texts

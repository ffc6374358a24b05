#pragma once
// The fixed texts of the story screens, in code page 852.

#include "platform/cp852.hpp"

namespace vartomel::texts {

// The prompts of the story screens, over the CPU panel's waiting text.
inline constexpr auto kIntroPrompt = "Zmáčkni klávesu pro START.                      "_cp852;
inline constexpr auto kEndingPrompt = "Zmáčkni klávesu pro KONEC DEMA.                 "_cp852;
inline constexpr auto kDeathPrompt = "Bohužel jsi ZAŘVAL !  Zmáčkni klávesu."_cp852;
inline constexpr auto kPausePrompt = "To ještě není všechno. Zmáčkni něco.             "_cp852;
static_assert(kIntroPrompt.size() == 48 && kEndingPrompt.size() == 48);
static_assert(kDeathPrompt.size() == 38 && kPausePrompt.size() == 49);

}  // namespace vartomel::texts

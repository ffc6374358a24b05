#pragma once
// The fixed texts of game control that are no world's business, in code
// page 852; every text a world may set is in packing/engine_texts.hpp.

#include "platform/cp852.hpp"

namespace vartomel::texts {

// At start, in a folder whose file system cannot lock: a second game
// started there is not refused.
inline constexpr auto kSecondGameNotKeptOut =
    Cp852("Složku nelze zamknout: druhou hru v ní nic nezastaví");

}  // namespace vartomel::texts

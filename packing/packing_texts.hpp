#pragma once
// The texts that unpacking and packing the file sets show, in code page 852.

#include "platform/cp852.hpp"

namespace vartomel::texts {

inline constexpr auto kUnpackingHeading = Cp852("Dekompresuji soubory");
inline constexpr auto kPackingSaveHeading = Cp852("Kompresuji soubory save");

}  // namespace vartomel::texts

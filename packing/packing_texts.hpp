#pragma once
// The texts that unpacking and packing the file sets show, in code page 852.

#include "platform/cp852.hpp"

namespace vartomel::texts {

inline constexpr auto kUnpackingHeading = "Dekompresuji soubory"_cp852;
inline constexpr auto kPackingSaveHeading = "Kompresuji soubory save"_cp852;

}  // namespace vartomel::texts
